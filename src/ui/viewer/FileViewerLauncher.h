#pragma once
// The read-only file viewer (highlighted by the file's extension).
#include <string>

class QWidget;

void ShowFileViewer(QWidget* parent, const std::string& fileName);
