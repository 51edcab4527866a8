// A worker logs while the window reads the memory log and attaches and
// detaches its own appender. Run once under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

}  // namespace
