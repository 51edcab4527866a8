// The run bridge on real sessions: the executor on its worker, the page's
// controls fed through the progress feed.
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>
#include <chrono>
#include <thread>

#include "engine/ConvertSessionExecutor.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "sqlite/SqliteConnection.h"
#include "ui/common/ConnectionLease.h"
#include "ui/convert/ConvertRun.h"
#include "ui/convert/OutputPresenter.h"
#include "ui/convert/ProgressFeed.h"
#include "ui/convert/RunTestSupport.h"
#include "ui/sqleditor/WorkerConnection.h"

namespace {

class ConvertRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    page_ = std::make_unique<QWidget>();
    auto group = [this] {
      return TProgressControls{new QProgressBar(page_.get()), new QLabel(page_.get()), new QLabel(page_.get()),
                               new QLabel(page_.get())};
    };
    controls_.Item = group();
    controls_.Batch = group();
    controls_.Memo = new QPlainTextEdit(page_.get());
  }
  void TearDown() override {
    page_.reset();
    RunTest::TearDown();
  }
  QStringList MemoLines() const { return controls_.Memo->toPlainText().split('\n', Qt::SkipEmptyParts); }

  std::unique_ptr<QWidget> page_;
  TOutputControls controls_;
};

TEST_F(ConvertRunTest, WholeRunWritesEveryRowAndShowsEveryLineInOrder) {
  LogOn();
  WriteLines("in.json", 30000);
  auto session = Load(WriteSession("in.json", false, "LogFile=" + Path("run.log") + "\r\n"));
  TConvertRun run;
  TOutputPresenter presenter(run.Feed(), controls_);
  run.SetSession(session.get());
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.IsRunning());
  EXPECT_TRUE(run.Wait());
  const int64_t elapsed = timer.elapsed();
  presenter.Flush();

  EXPECT_EQ(Count("SELECT count(*) FROM t"), 30000);
  const QStringList lines = MemoLines();
  ASSERT_GE(lines.size(), 5) << controls_.Memo->toPlainText().toStdString();
  EXPECT_EQ(lines[0], "Converting...");
  EXPECT_EQ(lines[1], "Start Convert");
  EXPECT_TRUE(lines[2].startsWith("30000 records,    Elapsed: ")) << lines[2].toStdString();
  EXPECT_EQ(lines[lines.size() - 3], "Total Convert Records: 30000");
  EXPECT_EQ(lines[lines.size() - 2], "End Convert");
  EXPECT_EQ(lines.back(), "30000 records read, 30000 rows written, 0 rejected, 0 not loaded. Completed.");
  EXPECT_EQ(controls_.Item.Bar->value(), controls_.Item.Bar->maximum());
  EXPECT_EQ(controls_.Item.Percent->text(), "100 %");
  EXPECT_TRUE(controls_.Item.Message->text().startsWith("30000 records,"))
      << controls_.Item.Message->text().toStdString();
  // The controls were updated no more often than the pacing allows.
  EXPECT_LE(presenter.UpdateCount(), elapsed / TOutputPresenter::kMinIntervalMs + 3);
  // The log file names the same lines; a window run leaves its template copy.
  const std::string log = ReadFileToString(Path("run.log"));
  EXPECT_NE(log.find("] Converting..."), std::string::npos) << log;
  EXPECT_NE(log.find("] End Convert"), std::string::npos) << log;
  EXPECT_TRUE(FileExists(JoinPath(GetAppDataFolder(), "recent.jif")));
  EXPECT_EQ(run.Executor().Outcome(), TRunOutcome::Success);
}

TEST_F(ConvertRunTest, FolderRunShowsTheFilesInTheBatchGroup) {
  LogOn();
  WriteLines("in/a.json", 5, 1);
  WriteLines("in/b.json", 7, 6);
  WriteLines("in/c.json", 3, 13);
  auto session = Load(WriteSession("in", true));
  TConvertRun run;
  run.EnableBatch("files");
  TOutputPresenter presenter(run.Feed(), controls_);
  run.SetSession(session.get());
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Wait());
  presenter.Flush();

  EXPECT_EQ(Count("SELECT count(*) FROM t"), 15);
  EXPECT_EQ(Count("SELECT count(DISTINCT id) FROM t"), 15);
  EXPECT_EQ(controls_.Batch.Bar->maximum(), 3);
  EXPECT_EQ(controls_.Batch.Bar->value(), 3);
  EXPECT_EQ(controls_.Batch.Percent->text(), "100 %");
  EXPECT_TRUE(controls_.Batch.Message->text().startsWith("3 files / 3 files"))
      << controls_.Batch.Message->text().toStdString();
  EXPECT_TRUE(controls_.Batch.Message->text().endsWith("Total Records: 15"));
  const QString memo = controls_.Memo->toPlainText();
  EXPECT_TRUE(memo.contains("Total 3 files\nConverted 3 files\nSucceeded 3 files\nFailed (partly) 0 files"))
      << memo.toStdString();
  EXPECT_TRUE(FileExists(JoinPath(GetAppDataFolder(), "recent.jin")));
}

TEST_F(ConvertRunTest, StopEndsTheRunEarlyAndKeepsWhatWasWritten) {
  constexpr int kRecords = 200000;
  LogOn();
  WriteLines("in.json", kRecords);
  auto session = Load(WriteSession("in.json", false));
  TConvertRun run;
  TOutputPresenter presenter(run.Feed(), controls_);
  run.SetSession(session.get());
  ASSERT_TRUE(run.Start());
  // Stop once the bar moved, as a user would.
  ASSERT_TRUE(WaitFor([&] { return controls_.Item.Bar->value() > 0 || !run.IsRunning(); }));
  ASSERT_TRUE(run.IsRunning()) << "the run ended before it could be stopped";
  run.Stop();
  presenter.AppendOwnLine("Stopped");
  EXPECT_TRUE(run.Wait());
  presenter.Flush();

  const int64_t rows = Count("SELECT count(*) FROM t");
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kRecords);
  // Every record before the stop, none after it.
  EXPECT_EQ(Count("SELECT max(id) FROM t"), rows);
  const QString memo = controls_.Memo->toPlainText();
  EXPECT_TRUE(memo.contains("Stopped\nStopped\n")) << memo.toStdString();
  EXPECT_TRUE(memo.contains(QString("Total Convert Records: %1\n").arg(rows))) << memo.toStdString();
  EXPECT_EQ(run.Executor().Outcome(), TRunOutcome::Stopped);
  // The executor can run again after a stop.
  Exec("DELETE FROM t");
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Wait());
  EXPECT_EQ(Count("SELECT count(*) FROM t"), kRecords);
}

// The wizard's lease covers the run, but the worker holds the connection for
// the run and the window's thread has it back afterwards.
TEST_F(ConvertRunTest, TheWorkerHoldsTheConnectionForTheRun) {
  constexpr int kRecords = 200000;
  LogOn();
  WriteLines("in.json", kRecords);
  auto session = Load(WriteSession("in.json", false));
  TSqliteConnection* connection = TDBConvertApp::DestDBObjectFactory()->GetConnection();
  auto heldElsewhere = [connection] {
    bool free = false;
    std::thread([&] {
      if ((free = connection->Guard().try_lock())) connection->Guard().unlock();
    }).join();
    return !free;
  };
  TConnectionLease lease(connection);  // as the modal wizard holds it
  ASSERT_TRUE(lease.Held());
  TConvertRun run;
  TOutputPresenter presenter(run.Feed(), controls_);
  run.SetSession(session.get());
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(WaitFor([&] { return controls_.Item.Bar->value() > 0 || !run.IsRunning(); }));
  ASSERT_TRUE(run.IsRunning()) << "the run ended before it could be looked at";
  ASSERT_NE(run.RunConnection(), nullptr);
  EXPECT_TRUE(run.RunConnection()->HeldByWorker());
  // The window's thread no longer owns the connection while the worker writes.
  const bool windowOwns = connection->Guard().try_lock();
  if (windowOwns) connection->Guard().unlock();
  EXPECT_FALSE(windowOwns);
  run.Stop();
  run.Wait();
  EXPECT_EQ(run.RunConnection(), nullptr);
  // The lease is the window's again: no other thread gets the connection.
  EXPECT_TRUE(heldElsewhere());
  const bool windowOwnsAgain = connection->Guard().try_lock();
  if (windowOwnsAgain) connection->Guard().unlock();
  EXPECT_TRUE(windowOwnsAgain);
}

TEST_F(ConvertRunTest, ARunWithoutALeaseLeavesTheConnectionFree) {
  LogOn();
  WriteLines("in.json", 100);
  auto session = Load(WriteSession("in.json", false));
  TSqliteConnection* connection = TDBConvertApp::DestDBObjectFactory()->GetConnection();
  TConvertRun run;
  run.SetSession(session.get());
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Wait());
  EXPECT_EQ(Count("SELECT count(*) FROM t"), 100);
  bool free = false;
  std::thread([&] {
    if ((free = connection->Guard().try_lock())) connection->Guard().unlock();
  }).join();
  EXPECT_TRUE(free);
}

// A Stop that comes after the worker left the run, but before the window
// learned of it, does not end the next run; one with no run going does nothing.
TEST_F(ConvertRunTest, ALateStopDoesNotCarryIntoTheNextRun) {
  LogOn();
  WriteLines("in.json", 50);
  auto session = Load(WriteSession("in.json", false, "LogFile=" + Path("run.log") + "\r\n"));
  TConvertRun run;
  TOutputPresenter presenter(run.Feed(), controls_);
  run.SetSession(session.get());
  ASSERT_TRUE(run.Start());
  // No events are turned: the window has not learned that the thread ended.
  for (int i = 0; i < 2000 && ReadFileToString(Path("run.log")).find("] End Convert") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(run.IsRunning());
  run.Stop();
  EXPECT_TRUE(run.Wait());
  EXPECT_EQ(run.Executor().Outcome(), TRunOutcome::Success);

  Exec("DELETE FROM t");
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Wait());
  EXPECT_EQ(Count("SELECT count(*) FROM t"), 50);
  EXPECT_EQ(run.Executor().Outcome(), TRunOutcome::Success);

  Exec("DELETE FROM t");
  run.Stop();  // nothing runs
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Wait());
  EXPECT_EQ(Count("SELECT count(*) FROM t"), 50);
  presenter.Flush();
  EXPECT_FALSE(controls_.Memo->toPlainText().contains("Stopped")) << controls_.Memo->toPlainText().toStdString();
}

}  // namespace
