/*
 * Answers the session manager's questions with this window's dialogs, each one modal to a chosen
 * parent. TWindowSessionUIScope installs such a UI on the application's session manager when
 * constructed and removes it when destroyed.
 */
#include "ui/session/WindowSessionUI.h"

#include <QApplication>
#include <exception>

#include "app/App.h"
#include "app/ConvertApp.h"
#include "engine/SessionManager.h"
#include "ui/common/Prompts.h"
#include "ui/session/BatchFileLauncher.h"
#include "ui/session/SessionSaveDlg.h"

// When no parent was given, the active window is looked up at each call, not at construction.
QWidget* TWindowSessionUI::Parent() const { return FParent ? FParent : QApplication::activeWindow(); }

bool TWindowSessionUI::Confirm(const std::string& text) { return FPrompts.AskYesNo(Parent(), text); }

bool TWindowSessionUI::ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) {
  TSessionSaveDlg dialog(session, FPrompts, Parent());
  // A cancelled dialog returns false and leaves path and makeBatch untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  path = dialog.FileName();
  makeBatch = dialog.MakeBatchFile();
  return true;
}

void TWindowSessionUI::ShowBatchDialog(const std::string& sessionPath) {
  ShowCreateBatchFileDialog(Parent(), FPrompts, sessionPath);
}

TWindowSessionUIScope::TWindowSessionUIScope(TPrompts& prompts) : FUI(prompts) {
  // Without an application object there is no manager, so the destructor does nothing either.
  if (!TApp::HasInstance()) return;
  try {
    FManager = TConvertApp::Instance()->SessionManager();
  } catch (const std::exception&) {
    // an application object without sessions: nothing to answer
  }
  // The manager keeps a pointer to FUI, which lives exactly as long as this scope.
  if (FManager) FManager->SetUI(&FUI);
}

TWindowSessionUIScope::~TWindowSessionUIScope() {
  if (FManager) FManager->SetUI(nullptr);
}
