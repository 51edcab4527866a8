#pragma once
// Asks whether to save a changed session and runs the save dialog.
#include "engine/SessionUI.h"

class TTaskSession;

class TSessionManager {
 public:
  explicit TSessionManager(TSessionUI* ui = nullptr) : FUI(ui) {}
  void SetUI(TSessionUI* ui) { FUI = ui; }

  // Not empty, modified, and the user answers Yes.
  bool AskToSave(TTaskSession& session);
  // True when the chosen file exists afterwards.
  bool SaveAs(TTaskSession& session);

 private:
  TSessionUI* FUI;
};
