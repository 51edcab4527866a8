#pragma once
// The error report window for an error that reached the window's handler.
#include <string>

class QWidget;

void ShowExceptionReport(QWidget* parent, const std::string& message, const std::string& details);
