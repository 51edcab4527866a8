/*
 * Checks the logging layer: level filtering and the bracketed level prefix, logger lookup by name,
 * the file, stream and memory appenders with their line formats and failure handling, the debug
 * log fed by the global logger, and the error log that TExceptionStat collects and hands to a
 * report view. Tests that write files use the temporary home from TempHomeTest. The global logger
 * and the debug and error logs outlive a single test, so the tests that use them clear or
 * initialise them first.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "TempHome.h"
#include "infra/DebugHelper.h"
#include "infra/ErrorReportView.h"
#include "infra/Exception.h"
#include "infra/ExceptionStat.h"
#include "infra/FileLogAppender.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "infra/LogLine.h"
#include "infra/MemoryLogAppender.h"
#include "infra/StreamLogAppender.h"

namespace {

// Keeps every text it is given in order, so a test sees exactly what the logger passed on, prefix
// included.
struct TRecorder : TLogAppender {
  std::vector<std::string> got;
  void Append(const std::string& text) override { got.push_back(text); }
};

using LoggingTest = TempHomeTest;

// An appender takes a message only at or above its own level in the order debug, info, warn,
// error, fatal; the level 7 has no name of its own, passes a debug appender and is printed as
// [debug].
TEST(Logging, LevelFilteringAndPrefixes) {
  struct Case {
    int appenderLevel, messageLevel;
    const char* expected;  // nullptr: not received
  } cases[] = {
      {llError, llInfo, nullptr},       {llError, llError, "[error]\tm"}, {llError, llFatal, "[fatal]\tm"},
      {llDebug, llDebug, "[debug]\tm"}, {llInfo, llWarn, "[warn]\tm"},    {llDebug, 7, "[debug]\tm"},
      {llInfo, llDebug, nullptr},
  };
  for (const Case& c : cases) {
    TLogger logger;
    TRecorder rec;
    // Level is an 8-bit field, so the int from the case is narrowed here.
    rec.Level = static_cast<std::uint8_t>(c.appenderLevel);
    logger.AddAppender(&rec);
    logger.Log(c.messageLevel, "m");
    SCOPED_TRACE(std::to_string(c.appenderLevel) + "/" + std::to_string(c.messageLevel));
    if (c.expected) {
      ASSERT_EQ(rec.got.size(), 1u);
      EXPECT_EQ(rec.got[0], c.expected);
    } else {
      EXPECT_TRUE(rec.got.empty());
    }
  }
}

TEST(Logging, LoggerNamesIgnoreCaseAndGlobalIsDefault) {
  // Names match without regard to case, and the logger with no name is the one called global,
  // apart from any other name.
  EXPECT_EQ(TLog::GetLogger("CMDLINE"), TLog::GetLogger("cmdline"));
  EXPECT_EQ(TLog::GetLogger(), TLog::GetLogger("global"));
  EXPECT_NE(TLog::GetLogger("cmdline"), TLog::GetLogger());
}

TEST_F(LoggingTest, FileLineFormat) {
  const std::string file = Path("x.log");
  TFileLogAppender appender(file, llInfo);
  TLogger logger;
  logger.AddAppender(&appender);
  logger.Info("x");
  logger.Debug("hidden");
  const std::string text = ReadFileToString(file);
  // A file line starts with the bracketed date and time, with ':' before the milliseconds, and
  // ends in CR LF; the debug message is dropped by the llInfo level.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] \[info\]\tx\r\n)")))
      << text;
}

TEST_F(LoggingTest, EmptyFileNameWritesNothingAndBadPathThrows) {
  // A default-built appender has no file name and drops its lines; WriteLogLine also skips an
  // empty name, but a path whose folder is missing raises EInOutError.
  TFileLogAppender empty;
  EXPECT_NO_THROW(empty.Append("[info]\tx"));
  EXPECT_NO_THROW(WriteLogLine("", "x"));
  EXPECT_THROW(WriteLogLine(Path("missing/dir/x.log"), "x"), EInOutError);
}

// With a failure output, a file that cannot be written is said once there
// and logging to it stops; the caller never sees the error.
TEST_F(LoggingTest, FailureOutputTakesTheWriteError) {
  TRecorder screen;
  TFileLogAppender file(Path("no-folder/x.log"), llInfo);
  file.SetFailureOutput(&screen);
  TLogger logger;
  logger.AddAppender(&file);
  EXPECT_NO_THROW(logger.Info("one"));
  EXPECT_NO_THROW(logger.Info("two"));
  ASSERT_EQ(screen.got.size(), 1u);
  EXPECT_EQ(screen.got[0], "[error]\tI/O error: cannot open \"" + Path("no-folder/x.log") +
                               "\": No such file or directory - logging to this file stopped.");
  // The appender clears its FileName after the failure, which is how the second line is dropped
  // without a second report.
  EXPECT_EQ(file.FileName, "");
}

// Standard error gets the line without a time stamp, with bare line feeds.
TEST_F(LoggingTest, StreamAppenderWritesPlainLines) {
  std::FILE* f = std::fopen(Path("err.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  TStreamLogAppender err(f, llWarn);
  TLogger logger;
  logger.AddAppender(&err);
  logger.Info("not shown");
  logger.Log(llWarn, "w");
  // A CR LF inside the message also becomes a bare LF, and the second line gets no prefix.
  logger.Error("first\r\nsecond");
  std::fclose(f);
  EXPECT_EQ(ReadFileToString(Path("err.txt")), "[warn]\tw\n[error]\tfirst\nsecond\n");
}

// The limit is checked only on the 1001st append: the first 1000 lines stay whole at 200000 bytes,
// then the trim keeps the newest text, marks the cut with six dots, and leaves exactly 1024 bytes.
TEST(Logging, MemoryTrimRunsEvery1001AppendsAndKeepsExactlyTheLimit) {
  TMemoryLogAppender mem(1024);
  const std::string longLine(200, 'a');
  for (int i = 0; i < 1000; ++i) mem.Append(longLine);
  EXPECT_EQ(mem.Lines().size(), 1000u);  // no check yet
  mem.Append(longLine + "END");
  const std::string text = mem.GetText();
  EXPECT_EQ(text.size(), 1024u);
  EXPECT_EQ(text.substr(0, 6), "......");
  EXPECT_EQ(text.substr(text.size() - 3), "END");

  // A limit of 0 turns trimming off.
  TMemoryLogAppender unlimited(0);
  for (int i = 0; i < 1100; ++i) unlimited.Append(longLine);
  EXPECT_EQ(unlimited.Lines().size(), 1100u);
}

// The debug log keeps both the global logger's lines and the keys passed to MarkDone;
// ClearDebugLog empties both.
TEST(Logging, DebugLogRecordsGlobalMessagesAndDoneKeys) {
  TDebugHelper::ClearDebugLog();
  TDebugHelper::MarkDone("file-a");
  EXPECT_TRUE(TDebugHelper::IsDone("file-a"));
  TLog::GetLogger()->Log(llWarn, "seen by the debug log");
  // Only the global logger feeds the debug log, so this named one does not.
  TLog::GetLogger("other")->Error("not global");
  const std::string log = TDebugHelper::GetDebugLog();
  EXPECT_NE(log.find("[warn]\tseen by the debug log"), std::string::npos);
  EXPECT_EQ(log.find("not global"), std::string::npos);
  TDebugHelper::ClearDebugLog();
  EXPECT_EQ(TDebugHelper::GetDebugLog(), "");
  EXPECT_FALSE(TDebugHelper::IsDone("file-a"));
}

TEST(Logging, ErrorLogCollectsErrorsAndShowsThemOnce) {
  struct TView : TErrorReportView {
    void ShowErrorReport(const std::string& title, const std::string& text) override { shown = title + "|" + text; }
    std::string shown;
  } view;
  std::string& shown = view.shown;
  TExceptionStat::InitErrorLog();
  TLog::GetLogger()->Info("info only");
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TLog::GetLogger()->Error("boom");
  EXPECT_TRUE(TExceptionStat::HasErrors());
  // ShowErrors passes the title and the collected text to the view, then empties the collection,
  // so HasErrors turns false.
  TExceptionStat::ShowErrors("Convert Has Exception.", &view);
  EXPECT_NE(shown.find("Convert Has Exception.|"), std::string::npos);
  EXPECT_NE(shown.find("[error]\tboom"), std::string::npos);
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TExceptionStat::DoneErrorLog();
  TLog::GetLogger()->Error("after done");  // must not reach the freed appender
  EXPECT_FALSE(TExceptionStat::HasErrors());
}

}  // namespace
