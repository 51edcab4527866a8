#pragma once
// The session manager's questions answered by the real dialogs, driven as
// a user would: a name typed, "Save && Make Batch File", then OK; the
// script starts the built ferrolune.
#include <QPushButton>
#include <string>

#include "app/BatchOptions.h"
#include "app/LogonBatchFileCreator.h"
#include "engine/SessionUI.h"
#include "ui/common/Prompts.h"
#include "ui/session/LogonBatchFileCreateDlg.h"
#include "ui/session/SessionSaveDlg.h"
#include "ui/wizard/FileNameEdit.h"

class TDrivenSessionUI : public TSessionUI {
 public:
  TDrivenSessionUI(TLogonBatchFileCreator& creator, std::string name, TPrompts& prompts)
      : FCreator(creator), FName(std::move(name)), FPrompts(prompts) {}
  bool Confirm(const std::string&) override { return true; }
  bool ShowSaveDialog(TTaskSession& session, std::string& path, bool& makeBatch) override {
    TSessionSaveDlg dialog(session, FPrompts);
    dialog.findChild<TFileNameEdit*>("edtSessionFile")->SetFileName(QString::fromStdString(FName));
    dialog.findChild<QPushButton*>("btnBatch")->click();
    path = dialog.FileName();
    makeBatch = dialog.MakeBatchFile();
    return dialog.result() == QDialog::Accepted;
  }
  void ShowBatchDialog(const std::string& sessionPath) override {
    TLogonBatchFileCreateDlg dialog(FCreator, sessionPath, FPrompts);
    dialog.Options().Executable = FERROLUNE_EXE;
    dialog.findChild<QPushButton*>("btnOK")->click();
    Script = dialog.result() == QDialog::Accepted ? dialog.CreatedFile() : "";
  }
  std::string Script;

 private:
  TLogonBatchFileCreator& FCreator;
  std::string FName;
  TPrompts& FPrompts;
};
