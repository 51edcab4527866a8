#pragma once
// What the session manager asks of the user; the window application
// implements it with its dialogs.
#include <string>

class TTaskSession;

class TSessionUI {
 public:
  virtual ~TSessionUI() = default;
  // Yes/No confirmation; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // The "Save Session" dialog: false when cancelled; otherwise path is the
  // checked final path and makeBatch tells which button accepted it.
  virtual bool ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) = 0;
  // The batch-file dialog with the session path filled in.
  virtual void ShowBatchDialog(const std::string& sessionPath) = 0;
};
