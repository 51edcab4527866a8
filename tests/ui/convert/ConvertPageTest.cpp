// The Convert page: runs from the pages into a real database, Stop, the
// close query and closing during a run.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "engine/ConvertSessionSaveLoadAgent.h"
#include "engine/SessionManager.h"
#include "infra/AppFolders.h"
#include "infra/ExceptionStat.h"
#include "infra/FileUtil.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/OutputDlg.h"
#include "ui/convert/PageHarness.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/session/WindowSessionUI.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/WizardWindow.h"

namespace {

// The helpers look up the Convert page's widgets by object name; prompts_ records the questions
// and reports the pages make.
class ConvertPageTest : public RunTest {
 protected:
  QPushButton* Button(TPageHarness& pages, const char* name) {
    return pages.Find<QPushButton>(pages.Convert.get(), name);
  }
  QString Memo(TPageHarness& pages) {
    return pages.Find<QPlainTextEdit>(pages.Convert.get(), "memOutput")->toPlainText();
  }
  // Which of Back, Stop, Close, Save Session, View are enabled.
  std::string Enabled(TPageHarness& pages) {
    std::string state;
    // Each button adds one character in this order, so "10110" means Back, Close and Save Session
    // are enabled and Stop and View are disabled.
    for (const char* name : {"btnBack", "btnStop", "btnClose", "btnSaveConfig", "btnView"})
      state += Button(pages, name)->isEnabled() ? '1' : '0';
    return state;
  }
  // Calls action once the run's bar moved (polling the event loop).
  static void WhenBarMoves(TPageHarness& pages, std::function<void()> action) {
    // Parenting the timer to the Convert page ties its life to the page. It polls every 5 ms from
    // the event loop that Run drives, and it stops before calling action, so action runs once.
    auto* timer = new QTimer(pages.Convert.get());
    auto* bar = pages.Find<QProgressBar>(pages.Convert.get(), "pbConvert");
    QObject::connect(timer, &QTimer::timeout, timer, [timer, bar, action] {
      if (bar->value() <= 0) return;
      timer->stop();
      action();
    });
    timer->start(5);
  }
  TRecordingPrompts prompts_;
};

TEST_F(ConvertPageTest, OneFileRunFillsTheTableAndTheButtonsFollowTheRun) {
  LogOn();
  WriteLines("in.json", 5000);
  auto session = Load(WriteSession("in.json", false));
  TPageHarness pages(*session, prompts_);
  // A one-file session gets a TOutputDlg page without the batch bar pbBatch, which the folder run
  // below does show.
  ASSERT_NE(dynamic_cast<TOutputDlg*>(pages.Convert.get()), nullptr);
  EXPECT_EQ(pages.Find<QWidget>(pages.Convert.get(), "pbBatch"), nullptr);
  EXPECT_EQ(Enabled(pages), "10110");
  EXPECT_EQ(Button(pages, "btnClose")->toolTip(), "Close wizard and see import results");
  pages.LoadSession();
  pages.Find<TFileNameEdit>(pages.Summary.get(), "edtLogFile")->SetFileName(QString::fromStdString(Path("run.log")));
  std::string during;
  // A zero-delay shot fires once Run is spinning the event loop, so during captures the buttons
  // mid-run, with only Stop enabled.
  QTimer::singleShot(0, pages.Convert.get(), [&] { during = Enabled(pages); });
  EXPECT_TRUE(pages.Run());

  EXPECT_EQ(during, "01000");
  // After the run, View is enabled too, unlike before the run.
  EXPECT_EQ(Enabled(pages), "10111");
  EXPECT_EQ(Count("SELECT count(*) FROM t"), 5000);
  // 5000 * 5001 / 2 = 12502500, the sum of 1 to 5000.
  EXPECT_EQ(Count("SELECT sum(id) FROM t"), 5000LL * 5001 / 2);
  const QString memo = Memo(pages);
  EXPECT_TRUE(memo.startsWith("Converting...\nStart Convert\n5000 records,")) << memo.toStdString();
  EXPECT_TRUE(
      memo.endsWith("Total Convert Records: 5000\nEnd Convert\n5000 records read, 5000 rows written, 0 "
                    "rejected, 0 not loaded. Completed."))
      << memo.toStdString();
  EXPECT_EQ(pages.Find<QLabel>(pages.Convert.get(), "lblPercent")->text(), "100 %");
  // The run logged to the Summary page's log file and left its template copy.
  EXPECT_NE(ReadFileToString(Path("run.log")).find("] End Convert"), std::string::npos);
  EXPECT_TRUE(FileExists(JoinPath(GetAppDataFolder(), "recent.jif")));
  EXPECT_TRUE(prompts_.Reported.empty());
}

TEST_F(ConvertPageTest, AFailedRunShowsTheErrorReportAndReturnsToIdle) {
  LogOn();
  WriteLines("in.json", 10);
  // The session targets table gone with a single id column, and the run is expected to fail on it.
  auto session = Load(WriteSession("in.json", false, "DestTable=gone\r\n"));
  session->DestOptions()->ClearColumns();
  session->DestOptions()->AddColumn("id", "", "", false);
  TPageHarness pages(*session, prompts_);
  pages.LoadSession();
  TExceptionStat::InitErrorLog();  // as the window application does
  EXPECT_FALSE(pages.Run());
  TExceptionStat::DoneErrorLog();
  EXPECT_TRUE(Memo(pages).contains("Convert Failed")) << Memo(pages).toStdString();
  // The failure reaches the prompts as exactly one error report window, with this title.
  EXPECT_EQ(prompts_.Reported, std::vector<std::string>{"Convert Has Exception."});
  // A failed run leaves the same buttons enabled as a successful one.
  EXPECT_EQ(Enabled(pages), "10111");
}

TEST_F(ConvertPageTest, FolderRunShowsEveryFileInTheSecondProgressGroup) {
  LogOn();
  WriteLines("in/a.json", 4, 1);
  // That makes 4 + 6 records, and the check below expects 10 distinct ids across both files.
  WriteLines("in/b.json", 6, 5);
  auto session = Load(WriteSession("in", true));
  TPageHarness pages(*session, prompts_);
  ASSERT_NE(pages.Find<QProgressBar>(pages.Convert.get(), "pbBatch"), nullptr);
  pages.LoadSession();
  EXPECT_TRUE(pages.Run());

  EXPECT_EQ(Count("SELECT count(DISTINCT id) FROM t"), 10);
  auto* batch = pages.Find<QProgressBar>(pages.Convert.get(), "pbBatch");
  // The batch bar's maximum and value both equal the file count, 2.
  EXPECT_EQ(batch->maximum(), 2);
  EXPECT_EQ(batch->value(), 2);
  const QString files = pages.Find<QLabel>(pages.Convert.get(), "lblBatchMessage")->text();
  EXPECT_TRUE(files.startsWith("2 files / 2 files")) << files.toStdString();
  EXPECT_TRUE(files.endsWith("Total Records: 10")) << files.toStdString();
  EXPECT_TRUE(Memo(pages).contains("Succeeded 2 files\nFailed (partly) 0 files"));
  EXPECT_TRUE(FileExists(JoinPath(GetAppDataFolder(), "recent.jin")));
}

TEST_F(ConvertPageTest, StopShowsTwoStoppedLinesKeepsWholeRecordsAndEnablesClose) {
  constexpr int kRecords = 300000;
  LogOn();
  WriteLines("in.json", kRecords);
  auto session = Load(WriteSession("in.json", false));
  TPageHarness pages(*session, prompts_);
  pages.LoadSession();
  std::string afterStop;
  // Stop is clicked at the bar's first move and the buttons are read at once: "01100" shows Stop
  // and Close enabled while the run winds down.
  WhenBarMoves(pages, [&] {
    Button(pages, "btnStop")->click();
    afterStop = Enabled(pages);
  });
  EXPECT_FALSE(pages.Run());

  // afterStop stays empty only if the run finished before the bar moved.
  ASSERT_FALSE(afterStop.empty()) << "the run ended before Stop";
  EXPECT_EQ(afterStop, "01100");
  const int64_t rows = Count("SELECT count(*) FROM t");
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kRecords);
  EXPECT_EQ(Count("SELECT max(id) FROM t"), rows);
  const QString memo = Memo(pages);
  // The memo shows Stopped twice in a row, and its total matches the rows the table holds.
  EXPECT_TRUE(memo.contains("\nStopped\nStopped\n")) << memo.toStdString();
  EXPECT_TRUE(memo.contains(QString("Total Convert Records: %1\nEnd Convert").arg(rows))) << memo.toStdString();
  EXPECT_EQ(Enabled(pages), "10111");
}

TEST_F(ConvertPageTest, CloseAsksToSaveOnlyAChangedSession) {
  LogOn();
  WriteLines("in.json", 3);
  const std::string file = WriteSession("in.json", false);
  TWindowSessionUI ui(prompts_);
  TSessionManager manager(&ui);
  // Each case says whether the session is new or loaded, whether a setting is changed, and whether
  // Close should ask.
  struct Case {
    const char* what;
    bool blank, change;
    bool asks;
  } cases[] = {
      {"new blank session", true, false, false},
      {"loaded, unchanged", false, false, false},
      {"loaded, errors to allow changed", false, true, true},
  };
  for (const Case& c : cases) {
    prompts_.Questions.clear();
    // A blank session comes from the factory rather than a file, so LoadSession is skipped for it.
    auto session = c.blank ? app_->SessionObjectFactory()->NewSession("JsonToTable") : Load(file);
    TPageHarness pages(*session, prompts_);
    TConvertSessionSaveLoadAgent agent(session.get(), &pages.Mapper, &manager);
    if (!c.blank) pages.LoadSession();
    int closed = 0;
    // The close query defers to SaveOnClose; with Answer false the save question gets No, which
    // still lets the page close.
    pages.Convert->OnCloseQuery = [&](QObject*, bool& canClose) { canClose = agent.SaveOnClose(); };
    pages.Convert->OnPageClose = [&](TWizardDlg*) { ++closed; };
    // Changing Errors to allow on the Summary page is what marks the loaded session as changed.
    if (c.change) pages.Find<QSpinBox>(pages.Summary.get(), "edtErrorsToAllow")->setValue(7);
    Button(pages, "btnClose")->click();
    EXPECT_EQ(closed, 1) << c.what;  // answering No lets the wizard close
    if (c.asks) {
      // The question names the session file after a CRLF.
      EXPECT_EQ(prompts_.Questions, std::vector<std::string>{"Save changed session now?\r\n" + file}) << c.what;
    } else {
      EXPECT_TRUE(prompts_.Questions.empty())
          << c.what << ": " << (prompts_.Questions.empty() ? "" : prompts_.Questions[0]);
    }
  }
}

TEST_F(ConvertPageTest, ClosingTheWizardDuringARunAsksToStopFirst) {
  LogOn();
  WriteLines("in.json", 300000);
  auto session = Load(WriteSession("in.json", false));
  TPageHarness pages(*session, prompts_);
  pages.LoadSession();
  // A real wizard window hosts the Convert page, so closing it goes through the page's stop
  // question.
  TWizardWindow window(prompts_);
  window.AddPage(pages.Convert.get());
  window.show();
  int closed = 0;
  pages.Convert->OnPageClose = [&](TWizardDlg*) { ++closed; };
  bool stillOpen = false;
  // Answer is read at each question, so switching it inside the callback gives the two closes
  // different answers.
  prompts_.Answer = false;
  WhenBarMoves(pages, [&] {
    window.close();  // refused: No
    stillOpen = window.isVisible();
    prompts_.Answer = true;
    window.close();  // Yes: stops, then closes when the run ended
  });
  pages.Run();

  EXPECT_TRUE(stillOpen);
  // There is one stop question per close attempt, and the page closes only once.
  EXPECT_EQ(prompts_.Questions, (std::vector<std::string>{TOutputDlg::kStopQuestion, TOutputDlg::kStopQuestion}));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(Memo(pages).contains("\nStopped\nStopped\n"));
  EXPECT_LT(Count("SELECT count(*) FROM t"), 300000);
  // The window, declared after the harness, is destroyed first and would delete its child page,
  // which the harness also deletes; clearing the parent prevents the double delete.
  pages.Convert->setParent(nullptr);  // the harness owns the page
}

// The "Stop it?" question does not hold the run's end back: a run that ends by
// itself withdraws it, and the page is idle with Stop disabled.
TEST_F(ConvertPageTest, ARunThatEndsByItselfWithdrawsTheStopQuestion) {
  constexpr int kRecords = 100000;
  LogOn();
  WriteLines("in.json", kRecords);
  auto session = Load(WriteSession("in.json", false));
  TPageHarness pages(*session, prompts_);
  pages.LoadSession();
  TWizardWindow window(prompts_);
  window.AddPage(pages.Convert.get());
  window.show();
  int closed = 0;
  pages.Convert->OnPageClose = [&](TWizardDlg*) { ++closed; };
  // Questions now go to a real message box that waits for a click, and no one clicks it.
  prompts_.AskWithBoxes = true;
  // Counts the visible message boxes that ask the stop question.
  auto questionBoxes = [] {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && box->isVisible() && box->text() == TOutputDlg::kStopQuestion) ++shown;
    }
    return shown;
  };
  int shownDuringRun = 0;
  WhenBarMoves(pages, [&] {
    window.close();  // asks, and nobody answers
    shownDuringRun = questionBoxes();
  });
  // A box left up after the run would keep the test waiting: give up on it.
  bool leftUp = false;
  // If the timer fires after sixty seconds, every visible box is rejected and leftUp makes the
  // test fail.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        leftUp = true;
        box->reject();
      }
  });
  guard.start(60000);
  EXPECT_TRUE(pages.Run());
  // Pending events get one more pass before the boxes are counted.
  QCoreApplication::processEvents();

  EXPECT_EQ(shownDuringRun, 1);
  EXPECT_EQ(prompts_.Questions, std::vector<std::string>{TOutputDlg::kStopQuestion});
  EXPECT_EQ(questionBoxes(), 0) << "the question stays up after the run";
  EXPECT_FALSE(leftUp);
  // The page no longer holds the question it asked.
  EXPECT_EQ(static_cast<TOutputDlg*>(pages.Convert.get())->StopQuestion(), nullptr);
  EXPECT_EQ(Enabled(pages), "10111");
  EXPECT_EQ(closed, 0) << "nobody said to stop: the page stays with its results";
  EXPECT_TRUE(window.isVisible());
  // With no answer given, the run went on to write all 100000 records.
  EXPECT_EQ(Count("SELECT count(*) FROM t"), kRecords);
  EXPECT_FALSE(Memo(pages).contains("Stopped"));
  // As above, the window must not delete the page the harness owns.
  pages.Convert->setParent(nullptr);  // the harness owns the page
}

}  // namespace
