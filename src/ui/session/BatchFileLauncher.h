#pragma once
// The batch-file dialog ("Create Batch File") for a saved session file.
#include <string>

class QWidget;

// sessionFile may be empty: the dialog then asks for it.
void ShowCreateBatchFileDialog(QWidget* parent, const std::string& sessionFile);
