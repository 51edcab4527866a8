#pragma once
// An SQL editor shown modally over the destination connection with a statement
// already run: how the import pages show a destination's rows.
#include <string>

class QWidget;
class TPrompts;

void ShowSqlEditorModal(QWidget* parent, TPrompts& prompts, const std::string& sql);
