/*
 * Tests progress reporting: the step rule, the elapsed-time text, the texts the GUI monitor writes
 * for a known and an unknown total, the end lines and hints of the convert outputer, and the batch
 * outputer's count of finished items. FakeView and FakeMemo record what is shown. ClockMonitor
 * replaces the monitor's clock with a field the test sets, which makes the elapsed and remaining
 * times predictable.
 */
#include <gmock/gmock.h>

#include "engine/ConvertOutputer.h"
#include "engine/GUIProgressMonitor.h"
#include "engine/ProgressBatchOutputer.h"
#include "engine/ProgressConvertOutputer.h"

namespace {

struct FakeView : TProgressView {
  int64_t Max = 0, Position = 0;
  std::string Status, Percent, Hint;
  // Counts the bar-position updates, so a test can tell that a Progress call was ignored.
  int Moves = 0;
  void SetBarMax(int64_t m) override { Max = m; }
  void SetBarPosition(int64_t p) override {
    Position = p;
    ++Moves;
  }
  void SetStatusText(const std::string& t) override { Status = t; }
  void SetPercentText(const std::string& t) override { Percent = t; }
  void SetHintText(const std::string& t) override { Hint = t; }
};

struct FakeMemo : TMessageView {
  std::vector<std::string> Lines;
  void AppendLine(const std::string& t) override { Lines.push_back(t); }
  void Clear() override { Lines.clear(); }
};

class ClockMonitor : public TGUIProgressMonitor {
 public:
  using TGUIProgressMonitor::TGUIProgressMonitor;
  int64_t Clock = 0;

 protected:
  // The clock is in milliseconds, as the texts show: a Clock of 10000 is shown as 00:00:10.
  int64_t Now() const override { return Clock; }
};

TEST(ProgressTest, StepRule) {
  struct Case {
    int64_t total, step;
  } cases[] = {{-1, 1},     {50, 1},      {99, 1},      {100, 10},    {999, 10},       {5000, 100},
               {9999, 100}, {10000, 100}, {50000, 500}, {50001, 501}, {10000000, 1000}};
  for (auto& c : cases) EXPECT_EQ(ProgressStepFor(c.total), c.step) << c.total;
}

TEST(ProgressTest, TimeTexts) {
  // The input is in milliseconds. With true, the milliseconds are printed; without it, 3723500 is
  // rounded up to second 04. The hours do not wrap at 24: 90000000 ms prints as 25 hours.
  EXPECT_EQ(FormatElapsed(3723456, true), "01:02:03.456");
  EXPECT_EQ(FormatElapsed(3723500, false), "01:02:04");
  EXPECT_EQ(FormatElapsed(90000000, false), "25:00:00");
}

TEST(ProgressTest, MonitorTextsKnownAndUnknownTotal) {
  FakeView view;
  ClockMonitor monitor(&view);
  monitor.StartTimer();
  monitor.SetMax(5000);
  monitor.SetProgressStep(100);
  monitor.Clock = 10000;
  // The view is updated only at multiples of the step, so 1250 leaves it untouched and 1000 moves
  // it. That gives 1000/5000 = 20 %, and 10 s spent on 1000 of 5000 rows leaves 40 s remaining.
  monitor.Progress(1250);  // not a multiple of the step
  EXPECT_EQ(view.Moves, 0);
  monitor.Progress(1000);
  EXPECT_EQ(view.Position, 1000);
  EXPECT_EQ(view.Percent, "20 %");
  EXPECT_EQ(view.Status, "1000 records / 5000 records    Elapsed: 00:00:10    Remaining: 00:00:40");

  // With the total unknown, the bar maximum becomes the position plus one (301), the total is
  // shown as "> 300" and the remaining time as zero.
  monitor.SetMax(-1);
  monitor.Progress(300);
  EXPECT_EQ(view.Max, 301);
  EXPECT_EQ(view.Status, "300 records / > 300 records    Elapsed: 00:00:10    Remaining: 00:00:00");
  monitor.Reset();
  EXPECT_EQ(view.Position, 0);
  EXPECT_EQ(view.Status, "");
}

TEST(ProgressTest, ConvertOutputerEndTextsAndHint) {
  FakeView view;
  FakeMemo memo;
  TGUIProgressMonitor monitor(&view);
  TProgressConvertOutputer outputer(&monitor, &memo);
  TConvertStatus status;
  outputer.SetStatus(&status);
  // Attach links the outputer to the status, so Start sets the monitor's step from TotalRows (5000
  // gives 100, as in StepRule). OnEnd writes the summary line to the memo, puts the error into the
  // hint and moves the bar to ConvertedCount.
  outputer.Attach();
  status.TotalRows = 5000;
  status.Start();
  EXPECT_EQ(monitor.ProgressStep(), 100);
  status.SourceDescription = "From File: a.json";
  status.DestDescription = "To Table: t";
  status.ConvertedCount = 4998;
  status.ErrorCount = 2;
  status.ErrorText = "Read Data Error";
  status.Message = "Maxinum error count (1) exceeded. ";
  status.EndTime = status.StartTime + 1500;
  status.OnEnd();
  ASSERT_FALSE(memo.Lines.empty());
  EXPECT_EQ(memo.Lines.back(),
            "4998 records,    Elapsed: 00:00:01.500.    From File: a.json,    To Table: t.    "
            "2 rows can not convert.");
  EXPECT_EQ(view.Hint, "Error, please see log.    Maxinum error count (1) exceeded. ");
  EXPECT_EQ(view.Position, 4998);

  // Every notice is a memo line; the run's account is the last one and the
  // result line.
  status.NotifyMessage();
  EXPECT_EQ(memo.Lines.back(), "Maxinum error count (1) exceeded. ");
  TRunAccount account;
  account.Read = account.Inserted = 3;
  // The account line, in the same wording as RunAccountTest's completed case, becomes both the
  // last memo line and the hint.
  outputer.WriteAccount(account);
  EXPECT_EQ(memo.Lines.back(), "3 records read, 3 rows written, 0 rejected, 0 not loaded. Completed.");
  EXPECT_EQ(view.Hint, memo.Lines.back());
}

TEST(ProgressTest, BatchOutputerCountsFinishedItems) {
  FakeView view;
  TProgressBatchOutputer batch(&view, "files");
  batch.Reset();
  batch.SetItemCount(3);
  batch.ItemResult(TRunOutcome::Success);
  batch.ItemResult(TRunOutcome::Failed);
  batch.ItemResult(TRunOutcome::Partly);
  // Not every outcome counts as finished: three results leave the bar at 2. The word "files"
  // passed to the constructor names the items in the status text.
  EXPECT_EQ(view.Position, 2);
  batch.ShowTotal(42);
  EXPECT_THAT(view.Status, ::testing::StartsWith("2 files / 3 files    Elapsed: "));
  EXPECT_THAT(view.Status, ::testing::EndsWith("    Total Records: 42"));
}

}  // namespace
