// The Summary page: summary text, preview, Convert Rows and the log file.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <ctime>
#include <filesystem>

#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/ConvertMiscController.h"
#include "ui/convert/PageHarness.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

class SummaryPageTest : public RunTest {
 protected:
  // Records messages instead of showing them, so the test can count the log-file error.
  TRecordingPrompts prompts_;
};

TEST_F(SummaryPageTest, ShowsTheSummaryAndTheMappedSampleRowsUnderDestinationNames) {
  {
    std::ofstream out(Path("in.json"), std::ios::binary);
    // A third field, note, is written, and 12 rows exceed the preview's ten-sample cap.
    for (int i = 1; i <= 12; ++i) out << "{\"id\":" << i << ",\"name\":\"n" << i << "\",\"note\":\"x\"}\n";
  }
  auto session = Load(WriteSession("in.json", false));
  TSourceOptions& source = *session->SourceOptions();
  source.LoadColumns();
  ASSERT_EQ(source.ColumnNames, (std::vector<std::string>{"id", "name", "note"}));
  // name -> label, id -> key; note is not mapped.
  source.SelectedColumns = {1, 0};
  // Clearing first leaves exactly the two added destination columns.
  session->DestOptions()->ClearColumns();
  session->DestOptions()->AddColumn("label", "", "", false);
  session->DestOptions()->AddColumn("key", "", "", false);

  TPageHarness pages(*session, prompts_);
  pages.LoadSession();
  pages.Summary->ShowSummary(*session);
  EXPECT_EQ(pages.Find<QPlainTextEdit>(pages.Summary.get(), "memSummary")->toPlainText().toStdString(),
            "From : " + session->SourceSet()->GetDescription() + "\nTo : " + session->DestSet()->GetDescription());

  auto* grid = pages.Find<QTableView>(pages.Summary.get(), "grdPreview");
  QAbstractItemModel* model = grid->model();
  // Headers follow source order (id, name, note), not selection order, so the unmapped note column
  // has an empty, hidden header.
  ASSERT_EQ(model->columnCount(), 4);
  EXPECT_EQ(model->rowCount(), 10);  // at most ten samples
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "key");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "label");
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "");
  EXPECT_FALSE(grid->isColumnHidden(1));
  EXPECT_FALSE(grid->isColumnHidden(2));
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_EQ(model->data(model->index(9, 0)).toInt(), 10);
  EXPECT_EQ(model->data(model->index(1, 2)).toString(), "n2");

  // A changed map renames and shows again.
  source.SelectedColumns = {0, 1, 2};
  session->DestOptions()->AddColumn("remark", "", "", false);
  pages.Preview->MapChanged();
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "label");
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "remark");
  EXPECT_FALSE(grid->isColumnHidden(3));
}

TEST_F(SummaryPageTest, ConvertRowsShowsSkipRowsOnlyForPartAndSavesWhatIsShown) {
  WriteLines("in.json", 1);
  // The session stores Part, but the page shows All until LoadSession copies the session in.
  auto session = Load(WriteSession("in.json", false, "LoadRowsType=Part\r\nLoadRows=7\r\nSkipRows=3\r\n"));
  TPageHarness pages(*session, prompts_);
  auto* mode = pages.Find<QComboBox>(pages.Summary.get(), "cbbConvertRows");
  auto* rows = pages.Find<QSpinBox>(pages.Summary.get(), "edtConvertRows");
  auto* skip = pages.Find<QSpinBox>(pages.Summary.get(), "edtSkipRows");
  auto* skipLabel = pages.Find<QLabel>(pages.Summary.get(), "lblSkipRows");
  EXPECT_EQ(mode->currentText(), "All");
  EXPECT_TRUE(rows->isHidden() && skip->isHidden() && skipLabel->isHidden());

  // A session saved with Part reopens with the spin edits shown, firing nothing.
  int changes = 0;
  // The counter is installed before loading to prove that LoadSession fires no change.
  pages.RowsSelect->SetOnChange([&](QObject*) { ++changes; });
  pages.LoadSession();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(mode->currentText(), "Part");
  EXPECT_FALSE(rows->isHidden() || skip->isHidden() || skipLabel->isHidden());
  EXPECT_EQ(rows->value(), 7);
  EXPECT_EQ(skip->value(), 3);
  EXPECT_EQ(rows->minimum(), 0);

  // Back to All: hidden, and saving keeps the skip value but no row count.
  mode->setCurrentText("All");
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(rows->isHidden() && skip->isHidden() && skipLabel->isHidden());
  pages.Mapper.SaveOptions();
  EXPECT_EQ(session->RowsSelect()->LoadRowsType, "All");
  // Under All the row count is saved as 0, though the spin edit still holds 7, while the skip
  // value 3 is kept.
  EXPECT_EQ(session->RowsSelect()->LoadRows, 0);
  EXPECT_EQ(session->RowsSelect()->SkipRows, 3);
  mode->setCurrentText("Part");
  rows->setValue(5);
  pages.Mapper.SaveOptions();
  EXPECT_EQ(session->RowsSelect()->LoadRowsType, "Part");
  EXPECT_EQ(session->RowsSelect()->LoadRows, 5);
}

TEST_F(SummaryPageTest, LogFileIsCheckedByCreatingIt) {
  WriteLines("in.json", 1);
  auto session = Load(WriteSession("in.json", false));
  // This is set before the harness exists; the page shows 9 without LoadSession.
  session->Misc()->ErrorsToAllow = 9;
  TPageHarness pages(*session, prompts_);
  auto* log = pages.Find<TFileNameEdit>(pages.Summary.get(), "edtLogFile");

  // The default: today's yyyymmdd.log in the per-user folder, created at once.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&now));
  const std::string fallback = JoinPath(GetAppDataFolder(), std::string(today) + ".log");
  EXPECT_EQ(log->FileName().toStdString(), fallback);
  // A newly created log holds one empty CRLF line.
  EXPECT_EQ(ReadFileToString(fallback), "\r\n");
  EXPECT_TRUE(log->LineEdit()->isReadOnly());
  EXPECT_EQ(pages.Find<QSpinBox>(pages.Summary.get(), "edtErrorsToAllow")->value(), 9);

  struct Case {
    std::string name, before, after, shown;
  } cases[] = {
      {Path("old.log"), "kept\n", "kept\n", Path("old.log")},  // existing: untouched
      {Path("new.log"), "", "\r\n", Path("new.log")},          // new: one empty line
      {Path("no such dir/x.log"), "", "", ""},                 // cannot be created: cleared
  };
  // old.log is written before the loop, so the first case finds an existing file.
  WriteStringToFile(Path("old.log"), "kept\n");
  for (const Case& c : cases) {
    log->SetFileName(QString::fromStdString(c.name));
    EXPECT_EQ(log->FileName().toStdString(), c.shown) << c.name;
    // A cleared name has no file to read.
    if (!c.shown.empty()) {
      EXPECT_EQ(ReadFileToString(c.name), c.after) << c.name;
    }
  }
  // Only the uncreatable path prompts, and exactly once.
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_EQ(prompts_.Messages[0], "Can not create log file \"" + Path("no such dir/x.log") +
                                      "\": No such file or directory, please select another file.");
  // Creating the log does not create missing folders.
  EXPECT_FALSE(std::filesystem::exists(Path("no such dir")));

  // A loaded session's log file replaces the default; saving takes both values.
  session->Misc()->LogFile = Path("old.log");
  // LoadSession replaces the default file name with the session's LogFile.
  pages.LoadSession();
  EXPECT_EQ(log->FileName().toStdString(), Path("old.log"));
  pages.Find<QSpinBox>(pages.Summary.get(), "edtErrorsToAllow")->setValue(4);
  pages.Mapper.SaveOptions();
  EXPECT_EQ(session->Misc()->ErrorsToAllow, 4);
  EXPECT_EQ(session->Misc()->LogFile, Path("old.log"));
}

}  // namespace
