/*
 * Opens the batch-file dialog with the application's creator, or only tells the user when no
 * creator exists.
 */
#include "ui/session/BatchFileLauncher.h"

#include "app/ConvertApp.h"
#include "app/LogonBatchFileCreator.h"
#include "ui/common/Prompts.h"
#include "ui/session/LogonBatchFileCreateDlg.h"

void ShowCreateBatchFileDialog(QWidget* parent, TPrompts& prompts, const std::string& sessionFile) {
  TLogonBatchFileCreator* creator = TConvertApp::Instance()->LogonBatchFileCreator();
  // A null creator means no dialog at all, just the message.
  if (!creator) {
    prompts.Inform(parent, "Batch files cannot be made in this build.");
    return;
  }
  TLogonBatchFileCreateDlg dialog(*creator, sessionFile, prompts, parent);
  dialog.exec();
}
