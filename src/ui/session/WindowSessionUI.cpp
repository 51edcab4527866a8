#include "ui/session/WindowSessionUI.h"

#include <QApplication>

#include "app/App.h"
#include "app/ConvertApp.h"
#include "engine/SessionManager.h"
#include "ui/session/BatchFileLauncher.h"
#include "ui/session/SessionPrompts.h"
#include "ui/session/SessionSaveDlg.h"

QWidget* TWindowSessionUI::Parent() const { return FParent ? FParent : QApplication::activeWindow(); }

bool TWindowSessionUI::Confirm(const std::string& text) {
  return SessionPrompts().Confirm(Parent(), QString::fromStdString(text));
}

bool TWindowSessionUI::ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) {
  TSessionSaveDlg dialog(session, Parent());
  if (dialog.exec() != QDialog::Accepted) return false;
  path = dialog.FileName();
  makeBatch = dialog.MakeBatchFile();
  return true;
}

void TWindowSessionUI::ShowBatchDialog(const std::string& sessionPath) {
  ShowCreateBatchFileDialog(Parent(), sessionPath);
}

void InstallWindowSessionUI() {
  static TWindowSessionUI ui;
  if (!TApp::HasInstance()) return;
  try {
    if (TSessionManager* manager = TConvertApp::Instance()->SessionManager(); manager) manager->SetUI(&ui);
  } catch (const std::exception&) {
    // an application object without sessions: nothing to answer
  }
}
