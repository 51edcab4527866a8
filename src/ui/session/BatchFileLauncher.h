#pragma once
// The batch-file dialog ("Create Batch File") for a saved session file.
#include <string>

class QWidget;
class TPrompts;

// sessionFile may be empty: the dialog then asks for it.
void ShowCreateBatchFileDialog(QWidget* parent, TPrompts& prompts, const std::string& sessionFile);
