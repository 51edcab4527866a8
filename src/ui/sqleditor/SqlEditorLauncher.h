#pragma once
// An SQL editor shown modally over the destination connection with a statement
// already run: how the import pages show a destination's rows.
#include <string>

class QWidget;

void ShowSqlEditorModal(QWidget* parent, const std::string& sql);
