// A worker logs while the window reads the memory log and attaches and
// detaches its own appender. Run once under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "infra/ErrorReportView.h"
#include "infra/ExceptionStat.h"
#include "infra/Log.h"
#include "infra/Logger.h"
#include "infra/MemoryLogAppender.h"

namespace {

TEST(LoggingThreads, WorkerLogsWhileTheMemoryLogIsRead) {
  TLogger logger;
  TMemoryLogAppender memory(4096);
  logger.AddAppender(&memory);
  constexpr int kLines = 5000;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kLines; ++i) logger.Info("record " + std::to_string(i));
    done = true;
  });
  std::size_t reads = 0;
  TMemoryLogAppender page;
  while (!done) {
    // What a page does while the run goes on.
    logger.AddAppender(&page);
    reads += memory.GetText().size() > 0;
    reads += memory.Lines().size();
    logger.RemoveAppender(&page);
    page.Clear();
    memory.SetInfo();
  }
  worker.join();
  const std::string text = memory.GetText();
  EXPECT_NE(text.find("record " + std::to_string(kLines - 1)), std::string::npos);
  // The size limit trimmed the text now and then, never mid-append.
  EXPECT_LE(text.size(), 4096u + 1001u * 64u);
  EXPECT_FALSE(memory.IsEmpty());
}

// A run's worker reports the errors at its end while the window reports its
// own: every error reaches exactly one report.
TEST(LoggingThreads, EveryErrorIsReportedOnceWhileTwoThreadsReport) {
  struct TCollector : TErrorReportView {
    void ShowErrorReport(const std::string&, const std::string& text) override {
      // Showing takes a while (a window opens): errors arrive meanwhile.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::lock_guard<std::mutex> guard(Lock);
      Text += text + "\r\n";
      ++Reports;
    }
    std::mutex Lock;
    std::string Text;
    int Reports = 0;
  } view;
  TExceptionStat::InitErrorLog();
  constexpr int kErrors = 3000;
  constexpr int kBatch = 200;  // a few batches stay below the size check's 1001 appends
  std::atomic<int> taken{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kErrors; ++i) {
      TLog::GetLogger()->Error("error " + std::to_string(i) + ";");
      if (i % kBatch == kBatch - 1) {
        const int before = taken.load();
        while (taken.load() == before) std::this_thread::yield();
      }
    }
    done = true;
  });
  std::thread other([&] {
    while (!done) {
      TExceptionStat::ShowErrors("Convert Has Exception.", &view);
      ++taken;
    }
  });
  while (!done) {
    TExceptionStat::ShowErrors("Window", &view);
    ++taken;
  }
  worker.join();
  other.join();
  TExceptionStat::ShowErrors("Window", &view);
  TExceptionStat::DoneErrorLog();

  std::multiset<int> seen;
  std::size_t at = 0;
  while ((at = view.Text.find("error ", at)) != std::string::npos) {
    at += 6;
    seen.insert(std::stoi(view.Text.substr(at)));
  }
  EXPECT_EQ(view.Text.find("......"), std::string::npos) << "trimmed between reports";
  int lost = 0, twice = 0;
  for (int i = 0; i < kErrors; ++i) {
    lost += seen.count(i) == 0;
    twice += seen.count(i) > 1;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_GT(view.Reports, 1);
}

}  // namespace
