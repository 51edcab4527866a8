// The example sessions loaded into the real wizards and run with Next on
// the Summary page into a real database, then saved with a batch script
// that replays them. The example sessions store no
// column selection (every column, in order), which the columns map must
// read back as such when the pages are saved before the run.
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdlib>

#include "app/BatchOptions.h"
#include "app/ConvertApp.h"
#include "engine/SessionManager.h"
#include "infra/FileUtil.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/session/DrivenSessionUI.h"
#include "ui/wizard/1To1Wizard.h"
#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/NTo1Wizard.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardWindow.h"

namespace {

class WizardRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    std::filesystem::copy(FERROLUNE_SOURCE_DIR "/examples", Path("examples"), std::filesystem::copy_options::recursive);
    LogOn(ReadFileToString(Path("examples/create_orders.sql")));
  }
  // The example session with its data named by full path (the examples name
  // their files relative to the examples folder).
  std::string Example(const std::string& name) {
    std::string text = ReadFileToString(Path("examples/" + name));
    for (const std::string key : {"SourceFile", "DataFolder"}) {
      const size_t at = text.find("\n" + key + "=");
      if (at == std::string::npos) continue;
      const size_t value = at + key.size() + 2;
      if (text.compare(value, 1, "\r") != 0) text.insert(value, Path("examples/"));
    }
    WriteStringToFile(Path(name), text);
    return Path(name);
  }
  // Save Session on the Convert page with "Save && Make Batch File", then
  // the script replays the session into the emptied table.
  void SaveAndReplay(TConvertWizard& wizard, const std::string& name, long long rows) {
    TDrivenSessionUI ui(*app_->LogonBatchFileCreator(), name, prompts_);
    app_->SessionManager()->SetUI(&ui);
    wizard.ConvertPage()->findChild<QPushButton*>("btnSaveConfig")->click();
    app_->SessionManager()->SetUI(nullptr);
    ASSERT_FALSE(ui.Script.empty()) << "no script was made";
    std::string saved = name;
    std::replace(saved.begin(), saved.end(), ' ', '_');
    EXPECT_TRUE(FileExists(Path("docs/Ferrolune/" + saved)));
    Exec("DELETE FROM orders");
    const std::string command = "sh " + TBatchOptions::ShellQuote(ui.Script) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileToString(ui.Script);
    EXPECT_EQ(Count("SELECT count(*) FROM orders"), rows);
  }
  static QString Memo(TConvertWizard& wizard) {
    return wizard.ConvertPage()->findChild<QPlainTextEdit*>("memOutput")->toPlainText();
  }
  TRecordingPrompts prompts_;
};

TEST_F(WizardRunTest, OneFileSessionRunsFromTheSummaryPage) {
  const std::string session = Example("orders.jif");
  TConvertTypeOptions type("JsonToTable");
  type.SourceStoreType = "File";
  T1To1Wizard wizard(type, prompts_);
  wizard.SetShowModal(false);
  wizard.LoadSession(session);
  ASSERT_EQ(wizard.CurrentPage(), wizard.SummaryPage());
  auto* preview = wizard.SummaryPage()->findChild<QTableView*>("grdPreview");
  EXPECT_EQ(preview->model()->rowCount(), 5);
  EXPECT_EQ(preview->model()->headerData(1, Qt::Horizontal).toString(), "id");

  wizard.Window()->NextButton()->click();
  EXPECT_EQ(wizard.CurrentPage(), wizard.ConvertPage());
  EXPECT_EQ(Count("SELECT count(*) FROM orders"), 5) << Memo(wizard).toStdString();
  EXPECT_EQ(Count("SELECT count(*) FROM orders WHERE customer_name = 'Grace Hopper' AND total = 15.5"), 1);
  EXPECT_TRUE(
      Memo(wizard).endsWith("Total Convert Records: 5\nEnd Convert\n5 records read, 5 rows written, 0 "
                            "rejected, 0 not loaded. Completed."))
      << Memo(wizard).toStdString();
  EXPECT_TRUE(wizard.ConvertPage()->findChild<QPushButton*>("btnBack")->isEnabled());

  // Back reaches the Summary page; Next runs again (the load replaces the rows).
  wizard.ConvertPage()->findChild<QPushButton*>("btnBack")->click();
  EXPECT_EQ(wizard.CurrentPage(), wizard.SummaryPage());
  wizard.Window()->NextButton()->click();
  EXPECT_EQ(Count("SELECT count(*) FROM orders"), 5);
  SaveAndReplay(wizard, "orders again.jif", 5);
}

TEST_F(WizardRunTest, FolderSessionRunsEveryFileIntoOneTable) {
  const std::string session = Example("orders-folder.jin");
  TNTo1Wizard wizard(TConvertTypeOptions("JsonSetToTable"), prompts_);
  wizard.SetShowModal(false);
  wizard.LoadSession(session);
  ASSERT_EQ(wizard.CurrentPage(), wizard.SummaryPage());
  wizard.Window()->NextButton()->click();

  EXPECT_EQ(Count("SELECT count(*) FROM orders"), 5) << Memo(wizard).toStdString();
  auto* files = wizard.ConvertPage()->findChild<QProgressBar*>("pbBatch");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->value(), 2);
  EXPECT_TRUE(Memo(wizard).contains("Total 2 files\nConverted 2 files\nSucceeded 2 files"))
      << Memo(wizard).toStdString();
}

// A loaded session counts as changed only when the user changed something:
// closing an example after a run, with or without a look at the Target page,
// asks nothing, also when it is written the short way (no column selection:
// every column, in order); and the example is stored as the wizard writes it.
TEST_F(WizardRunTest, UnchangedExamplesCloseWithoutAsking) {
  for (const std::string name : {"orders.jif", "orders-lines.jif", "orders-folder.jin"}) {
    for (int way = 0; way < 3; ++way) {
      const bool visitTarget = way == 1, shortWay = way == 2;
      SCOPED_TRACE(name + (visitTarget ? ", through the Target page" : shortWay ? ", short form" : ", straight"));
      prompts_.Questions.clear();
      const std::string session = Example(name);
      if (shortWay) {
        std::string text = ReadFileToString(session);
        for (const std::string key : {"Columns", "SelectedColumnNames", "MapColumns"}) {
          const size_t value = text.find("\n" + key + "=") + key.size() + 2;
          text.replace(value, text.find('\r', value) - value, key == "MapColumns" ? "0" : "");
        }
        WriteStringToFile(session, text);
      }
      std::unique_ptr<TConvertWizard> wizard;
      if (name.ends_with(".jin")) {
        wizard = std::make_unique<TNTo1Wizard>(TConvertTypeOptions("JsonSetToTable"), prompts_);
      } else {
        TConvertTypeOptions type("JsonToTable");
        type.SourceStoreType = "File";
        wizard = std::make_unique<T1To1Wizard>(type, prompts_);
      }
      wizard->SetShowModal(false);
      wizard->LoadSession(session);
      ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage());
      if (visitTarget) {
        wizard->Window()->BackButton()->click();
        ASSERT_EQ(wizard->CurrentPage(), wizard->TargetPage());
        wizard->Window()->NextButton()->click();
        ASSERT_EQ(wizard->CurrentPage(), wizard->SummaryPage());
      }
      wizard->Window()->NextButton()->click();
      ASSERT_EQ(Count("SELECT count(*) FROM orders"), 5) << Memo(*wizard).toStdString();
      wizard->ConvertPage()->findChild<QPushButton*>("btnClose")->click();
      EXPECT_TRUE(prompts_.Questions.empty()) << prompts_.Questions[0];

      // What the wizard writes for the loaded example is the example's text.
      if (!shortWay) {
        wizard->Session()->SaveToFile(Path("resaved"));
        EXPECT_EQ(ReadFileToString(Path("resaved")), ReadFileToString(session));
      }
    }
  }
}

}  // namespace
