#include "ui/session/BatchFileLauncher.h"

#include "app/ConvertApp.h"
#include "app/LogonBatchFileCreator.h"
#include "ui/session/LogonBatchFileCreateDlg.h"
#include "ui/session/SessionPrompts.h"

void ShowCreateBatchFileDialog(QWidget* parent, const std::string& sessionFile) {
  TLogonBatchFileCreator* creator = TConvertApp::Instance()->LogonBatchFileCreator();
  if (!creator) {
    SessionPrompts().Inform(parent, "Batch files cannot be made in this build.");
    return;
  }
  TLogonBatchFileCreateDlg dialog(*creator, sessionFile, parent);
  dialog.exec();
}
