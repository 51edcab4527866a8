#pragma once
// The error report window for an error that reached the window's handler.
#include <string>

class QWidget;
class TPrompts;

void ShowExceptionReport(QWidget* parent, TPrompts& prompts, const std::string& message, const std::string& details);
