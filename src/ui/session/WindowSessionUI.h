#pragma once
// The session manager's questions answered with the window's dialogs.
#include "engine/SessionUI.h"

class QWidget;

class TWindowSessionUI : public TSessionUI {
 public:
  // parent: the window the dialogs are modal to (the active one when null).
  explicit TWindowSessionUI(QWidget* parent = nullptr) : FParent(parent) {}

  bool Confirm(const std::string& text) override;
  bool ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) override;
  void ShowBatchDialog(const std::string& sessionPath) override;

 private:
  QWidget* Parent() const;

  QWidget* FParent;
};

// Hands the application's session manager the window's dialogs.
void InstallWindowSessionUI();
