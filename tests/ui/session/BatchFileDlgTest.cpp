// The batch-file dialog, and "Save && Make Batch File" through the session
// manager: the script it writes replays the session with the real program.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>

#include "app/LogonBatchFileCreator.h"
#include "app/LogonBatchOptions.h"
#include "engine/SessionManager.h"
#include "infra/FileUtil.h"
#include "sqlite/DBLogonOption.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/session/DrivenSessionUI.h"
#include "ui/session/LogonBatchFileCreateDlg.h"
#include "ui/session/SessionSaveDlg.h"
#include "ui/tasks/TaskSchedulerLauncher.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

// Builds on RunTest's LogOn, WriteSession, Load and Count. Sh runs a written script with sh,
// discards its output and returns std::system's status.
class BatchFileDlgTest : public RunTest {
 protected:
  TLogonBatchFileCreator& Creator() { return *app_->LogonBatchFileCreator(); }
  QString Box(QDialog& dialog, const char* name) { return dialog.findChild<TFileNameEdit*>(name)->FileName(); }
  int Sh(const std::string& script) {
    return std::system(("sh " + TBatchOptions::ShellQuote(script) + " >/dev/null 2>&1").c_str());
  }
  TRecordingPrompts prompts_;
};

TEST_F(BatchFileDlgTest, ShowsTheLogonMaskedAndProposesTheFiles) {
  // Masking replaces the value only up to the next double quote with six asterisks, so text after
  // an inner quote stays. With no closing quote, everything after password=" is replaced.
  EXPECT_EQ(TLogonBatchFileCreateDlg::MaskPassword(" sqlite_database=\"a.db\" sqlite_password=\"se\"cret\" x=\"1\""),
            " sqlite_database=\"a.db\" sqlite_password=\"******\"cret\" x=\"1\"");
  EXPECT_EQ(TLogonBatchFileCreateDlg::MaskPassword("no secret"), "no secret");
  EXPECT_EQ(TLogonBatchFileCreateDlg::MaskPassword("password=\"open"), "password=\"******");

  LogOn();
  // A password set on the target logon option must show only masked in the logon text.
  Creator().DestLogonOption()->Password = "hidden";
  TLogonBatchFileCreateDlg dialog(Creator(), Path("jobs/orders.jif"), prompts_);
  EXPECT_EQ(dialog.windowTitle(), "Create Batch File");
  EXPECT_EQ(dialog.findChild<QGroupBox*>("pnlTargetDB")->title(), "Sqlite (Target DB)");
  EXPECT_EQ(dialog.findChild<QGroupBox*>("pnlSourceDB"), nullptr);
  const QString logon = dialog.findChild<QLabel*>("lblTargetDB")->text();
  EXPECT_TRUE(logon.contains("sqlite_password=\"******\"")) << logon.toStdString();
  EXPECT_FALSE(logon.contains("hidden"));
  EXPECT_TRUE(logon.contains(QString::fromStdString(db_)));
  // The log and batch names come from the session path with the extension changed to .log and .sh.
  EXPECT_EQ(Box(dialog, "edtSessionFile").toStdString(), Path("jobs/orders.jif"));
  EXPECT_EQ(Box(dialog, "edtLogFile").toStdString(), Path("jobs/orders.log"));
  EXPECT_EQ(Box(dialog, "edtBatchFile").toStdString(), Path("jobs/orders.sh"));
  // Scheduling waits for the scheduled-tasks window.
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnSchedule")->isEnabled(), TaskSchedulerAvailable());

  // Without a session path, no log or batch name is proposed.
  TLogonBatchFileCreateDlg empty(Creator(), "", prompts_);
  EXPECT_EQ(Box(empty, "edtLogFile"), "");
  EXPECT_EQ(Box(empty, "edtBatchFile"), "");
}

TEST_F(BatchFileDlgTest, RefusedCheckWritesNothingAndCloses) {
  LogOn();
  const std::string session = WriteSession("in.json", false);
  TLogonBatchFileCreateDlg dialog(Creator(), session, prompts_);
  // A blank log name fails the check on OK: the dialog is rejected with one message, and no
  // script, session change or editor opening follows.
  dialog.findChild<TFileNameEdit*>("edtLogFile")->SetFileName("  ");
  dialog.findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(prompts_.Messages, std::vector<std::string>{"Please enter log file name."});
  EXPECT_FALSE(FileExists(Path("s.sh")));
  EXPECT_EQ(ReadFileToString(session).find("TargetDB"), std::string::npos);
  EXPECT_TRUE(prompts_.Opened.empty());
}

TEST_F(BatchFileDlgTest, SaveAndMakeBatchFileWritesAScriptThatReplaysTheSession) {
  LogOn();
  WriteLines("in.json", 2500);
  auto session = Load(WriteSession("in.json", false));
  // An empty FilePath makes SaveAs ask the driven UI for a name. The name is placed in the
  // documents folder with blanks turned into underscores.
  session->FilePath.clear();  // a new session from the wizard
  TDrivenSessionUI ui(Creator(), "nightly orders", prompts_);
  TSessionManager manager(&ui);
  ASSERT_TRUE(manager.SaveAs(*session));

  const std::string saved = Path("docs/Ferrolune/nightly_orders.jif");
  EXPECT_EQ(session->FilePath, saved);
  EXPECT_EQ(ui.Script, Path("docs/Ferrolune/nightly_orders.sh"));
  EXPECT_EQ(prompts_.Messages, std::vector<std::string>{"File " + ui.Script + " Created."});
  EXPECT_EQ(prompts_.Opened, std::vector<std::string>{ui.Script});
  EXPECT_NE(ReadFileToString(saved).find("[TargetDB]"), std::string::npos);

  // The script runs the built program on the saved session; 2500 rows give ids summing to 2500 ×
  // 2501 / 2 = 3126250.
  ASSERT_EQ(Sh(ui.Script), 0) << ReadFileToString(ui.Script);
  EXPECT_EQ(Count("SELECT count(*) FROM t"), 2500);
  EXPECT_EQ(Count("SELECT sum(id) FROM t"), 2500LL * 2501 / 2);
  EXPECT_NE(ReadFileToString(Path("docs/Ferrolune/nightly_orders.log")).find("End Convert"), std::string::npos);
}

}  // namespace
