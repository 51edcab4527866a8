#include "ui/session/WindowSessionUI.h"

#include <QApplication>

#include "ui/session/BatchFileLauncher.h"
#include "ui/session/SessionSaveDlg.h"
#include "ui/session/UserPrompts.h"

QWidget* TWindowSessionUI::Parent() const { return FParent ? FParent : QApplication::activeWindow(); }

bool TWindowSessionUI::Confirm(const std::string& text) {
  return Prompts().Confirm(Parent(), QString::fromStdString(text));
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
