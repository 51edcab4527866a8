#pragma once
// "Create Batch File": a shell script that replays a saved session, with
// the current logon written into the session file.
#include <QDialog>
#include <memory>
#include <string>

class QPushButton;
class TBatchOptions;
class TDBLogonOption;
class TFileNameEdit;
class TPrompts;
class TLogonBatchFileCreator;

class TLogonBatchFileCreateDlg : public QDialog {
  Q_OBJECT

 public:
  // sessionFile may be empty; the log and script boxes are proposed from it.
  TLogonBatchFileCreateDlg(TLogonBatchFileCreator& creator, const std::string& sessionFile, TPrompts& prompts,
                           QWidget* parent = nullptr);
  ~TLogonBatchFileCreateDlg() override;

  // The option string with the first password value shown as six asterisks.
  static std::string MaskPassword(const std::string& optionString);

  // The options the buttons check and write (the script's program among them).
  TBatchOptions& Options() { return *FOptions; }
  // The script written by the last accepted OK or schedule; empty otherwise.
  const std::string& CreatedFile() const { return FCreated; }

 private:
  void AddLogonPanel(TDBLogonOption* option, const char* side);
  // Checks and writes; false (with the message shown) when nothing was written.
  bool CreateFiles();
  void Ok();
  void Schedule();

  TPrompts& FPrompts;
  std::unique_ptr<TBatchOptions> FOptions;
  TFileNameEdit* FSessionFile;
  TFileNameEdit* FLogFile;
  TFileNameEdit* FBatchFile;
  QPushButton* FOk;
  QPushButton* FSchedule;
  QPushButton* FCancel;
  std::string FCreated;
};
