// Whole sessions through the real converter: an in-memory source, the flat
// text writer as destination, the log outputer writing the conversion log.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/LogConvertOutputer.h"
#include "engine/NItemSourceSetOptions.h"
#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

class ConverterTest : public EngineTest {
 protected:
  // Builds a "MemToFile" session that reads the named memory table into out.txt. An errorsToAllow
  // of 0 removes the limit, as NoErrorLimitConvertsEverything shows.
  std::unique_ptr<TConvertSession> Session(const std::string& source, int errorsToAllow = 50) {
    auto session = Factory->NewSession("MemToFile");
    Source(*session).SourceFile = source;
    Dest(*session).DestFile = Path("out.txt");
    session->Misc()->ErrorsToAllow = errorsToAllow;
    return session;
  }
  // These casts hold only for the test option types that the session's factory creates.
  static TTestSourceOptions& Source(TConvertSession& s) { return static_cast<TTestSourceOptions&>(*s.SourceOptions()); }
  static TTestFileDestOptions& Dest(TConvertSession& s) { return static_cast<TTestFileDestOptions&>(*s.DestOptions()); }

  // Runs the session; the log lines land in Log.
  bool Run(TConvertSession& session, std::function<void(TConvertSessionExecutor&)> setup = {}) {
    // The outputer is local to the call, so the log is read back from run.log after Execute
    // returns.
    TLogConvertOutputer outputer;
    outputer.SetLogFile(Path("run.log"));
    // The executor is kept as a member so tests can read its status and exit code after Run.
    Executor = std::make_unique<TConvertSessionExecutor>();
    Executor->SetSession(&session);
    Executor->SetOutputer(&outputer);
    Executor->SetUnattended(true);
    // setup runs after all the wiring, so it can undo Unattended or hook the writer.
    if (setup) setup(*Executor);
    bool ok = Executor->Execute();
    Log = LogLines(Path("run.log"));
    return ok;
  }

  // Data lines of the output file (header excluded).
  std::vector<std::string> OutputRows() {
    std::vector<std::string> rows;
    std::string text = Read(Path("out.txt"));
    // Skips the header line by starting just past the first CRLF; each data row then ends at the
    // next CRLF.
    size_t pos = text.find("\r\n") + 2;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      rows.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return rows;
  }

  std::unique_ptr<TConvertSessionExecutor> Executor;
  std::vector<std::string> Log;
};

// MakeTable(3) gives three rows whose cells are row*10+col, with rows numbered from 1 (10,11,12 …
// 30,31,32). The log has exactly seven lines.
TEST_F(ConverterTest, CleanRunWritesEveryRowAndTheTabledLogLines) {
  MemTables()["orders"] = MakeTable(3);
  auto session = Session("orders");
  ASSERT_TRUE(Run(*session));
  EXPECT_EQ(Read(Path("out.txt")),
            "\"c0\",\"c1\",\"c2\"\r\n\"10\",\"11\",\"12\"\r\n\"20\",\"21\",\"22\"\r\n"
            "\"30\",\"31\",\"32\"\r\n");
  ASSERT_EQ(Log.size(), 7u);
  EXPECT_EQ(Log[0], "Start Convert");
  EXPECT_EQ(Log[1], "From Memory: orders");
  EXPECT_EQ(Log[2], "To File: " + Path("out.txt"));
  // The elapsed time is shown as hh:mm:ss.mmm.
  EXPECT_THAT(Log[3], ::testing::MatchesRegex("3 records    Elapsed: [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
  EXPECT_EQ(Log[4], "Total Convert Records: 3");
  EXPECT_EQ(Log[5], "End Convert");
  EXPECT_EQ(Log[6], "3 records read, 3 rows written, 0 rejected, 0 not loaded. Completed.");
  EXPECT_EQ(Executor->ExitStatus(), 0);
  // The bad file is named after the source with "_bad.txt" and is not created when no row fails.
  EXPECT_FALSE(fs::exists(Path("orders_bad.txt")));
}

TEST_F(ConverterTest, RowWindowConvertsOnlyTheSelectedRecords) {
  MemTables()["orders"] = MakeTable(100);
  auto session = Session("orders");
  // Skip 5 then load 10 picks records 6 to 15, whose first cells run from 60 to 150.
  session->RowsSelect()->LoadRowsType = "Part";
  session->RowsSelect()->LoadRows = 10;
  session->RowsSelect()->SkipRows = 5;
  ASSERT_TRUE(Run(*session));
  auto rows = OutputRows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), "\"60\",\"61\",\"62\"");
  EXPECT_EQ(rows.back(), "\"150\",\"151\",\"152\"");
  EXPECT_EQ(Executor->TotalConverted(), 10);
}

TEST_F(ConverterTest, EmptyRowWindowWritesNothing) {
  MemTables()["orders"] = MakeTable(100);
  auto session = Session("orders");
  // The lowercase "part" is accepted too, and a window of zero rows is still a successful run.
  session->RowsSelect()->LoadRowsType = "part";
  session->RowsSelect()->LoadRows = 0;
  session->RowsSelect()->SkipRows = 5;
  ASSERT_TRUE(Run(*session));
  EXPECT_TRUE(OutputRows().empty());
  EXPECT_EQ(Executor->ExitStatus(), 0);
}

TEST_F(ConverterTest, SkippingEveryRowFailsTheItem) {
  MemTables()["orders"] = MakeTable(100);
  auto session = Session("orders");
  session->RowsSelect()->LoadRowsType = "part";
  // Skipping all 100 rows fails the item with exit status 1, yet Run still returns true.
  session->RowsSelect()->SkipRows = 100;
  ASSERT_TRUE(Run(*session));
  EXPECT_THAT(Log, ::testing::Contains("Convert Failed"));
  EXPECT_THAT(Log, ::testing::Contains("ConvertSessionExecutor.Convert GridDataConverter.Execute Exception"));
  EXPECT_THAT(Log, ::testing::Contains("Error: Skip rows (100) >= Total rows (100)"));
  EXPECT_EQ(Executor->ExitStatus(), 1);
}

TEST_F(ConverterTest, ErrorLimitStopsAfterTheErrorBeyondIt) {
  TMemTable table = MakeTable(100);
  for (int r = 0; r < 60; ++r) table.Rows[r][1] = "#bad";
  MemTables()["orders"] = table;
  // With a limit of 50, the 51st error stops the run: 51 records read, 49 not read, exit status 2,
  // and a re-run hint of Skip Rows 51.
  auto session = Session("orders", 50);
  ASSERT_TRUE(Run(*session));
  const TConvertStatus& status = Executor->Converter().Status();
  EXPECT_EQ(status.ErrorCount, 51);
  EXPECT_THAT(Log, ::testing::Contains("Maxinum error count (50) exceeded. "));
  // Read is what was read; the records after the stop are not read, and a
  // re-run continues after the last record read.
  EXPECT_EQ(Log.back(), "51 of 100 records read, 0 rows written, 51 rejected (bad file: " + Path("orders_bad.txt") +
                            "), 0 not loaded, 49 not read. Stopped by the error limit: more than 50 records rejected "
                            "(Errors to allow 50). A re-run with Skip Rows 51 continues from record 52.");
  // Row numbers in the error text count from 1.
  EXPECT_THAT(Log, ::testing::Contains("Read Data Error, at:  Row 1\r\nbad value"));
  EXPECT_EQ(Executor->ExitStatus(), 2);
}

TEST_F(ConverterTest, NoErrorLimitConvertsEverything) {
  TMemTable table = MakeTable(100);
  for (int r = 0; r < 60; ++r) table.Rows[r][1] = "#bad";
  MemTables()["orders"] = table;
  // With no limit, all 60 bad records are rejected and the other 40 are written.
  auto session = Session("orders", 0);
  ASSERT_TRUE(Run(*session));
  EXPECT_EQ(Executor->Converter().Status().ErrorCount, 60);
  EXPECT_EQ(OutputRows().size(), 40u);
}

// Every record read is written or counted, every failed record is in the
// bad file, and the end line gives both counts.
TEST_F(ConverterTest, NothingIsSilentlyLost) {
  // Three kinds of failure hit records 3, 6, 10 and 15: a value that cannot be read, a value the
  // writer will not set, and rows the writer rejects.
  TMemTable table = MakeTable(20);
  table.Rows[2][1] = "#bad";     // unreadable value
  table.Rows[5][2] = "#setbad";  // the writer cannot take the value
  table.Rows[9][0] = "reject";   // the writer rejects the row
  table.Rows[14][0] = "reject";
  // In the bad file, quotes inside this value are doubled and its line break becomes a space.
  table.Rows[14][2] = "say \"hi\"\r\nthere";
  MemTables()["orders"] = table;
  fs::create_directories(Dir);
  // A bad file left from an earlier run is moved to ".bak" once the new bad file is written.
  std::ofstream(Path("orders_bad.txt")) << "old";
  auto session = Session("orders");
  ASSERT_TRUE(Run(*session));

  const TConvertStatus& status = Executor->Converter().Status();
  EXPECT_EQ(status.ConvertedCount, 16);
  EXPECT_EQ(status.ErrorCount, 4);
  EXPECT_EQ(status.ConvertedCount + status.ErrorCount, 20);
  EXPECT_EQ(OutputRows().size(), 16u);
  EXPECT_EQ(Read(Path("orders_bad.txt")),
            "\xEF\xBB\xBF\"c0\",\"c1\",\"c2\"\r\n"
            "\"30\",\"#bad\",\"32\"\r\n"
            "\"60\",\"61\",\"#setbad\"\r\n"
            "\"reject\",\"101\",\"102\"\r\n"
            "\"reject\",\"151\",\"say \"\"hi\"\" there\"\r\n");
  EXPECT_EQ(Read(Path("orders_bad.txt.bak")), "old");
  EXPECT_THAT(Log, ::testing::Contains(StartsWith("16 records    Elapsed: ")));
  EXPECT_THAT(Log, ::testing::Contains(HasSubstr(".  4 rows can not convert.")));
  // The index given is 21, one past the 20 records.
  EXPECT_THAT(Log, ::testing::Contains("On record index 21, Please see the Bad File: " + Path("orders_bad.txt") + "."));
  EXPECT_THAT(Log, ::testing::Contains("Set Value Error, at  Row 6, Col: 2 [c2], Value: #setbad\r\n"
                                       "cannot convert \"#setbad\""));
  // A write error lists every column of the row with its value and length, then a blank line, then
  // the writer's message.
  EXPECT_THAT(Log, ::testing::Contains("Write Data Error, at:  Row 10\r\n"
                                       "Col: 0  Value: reject  Length: 6\r\n"
                                       "Col: 1  Value: 101  Length: 3\r\n"
                                       "Col: 2  Value: 102  Length: 3\r\n\r\nrow rejected"));
}

TEST_F(ConverterTest, CleanRunKeepsAnOlderBadFileUntouched) {
  MemTables()["orders"] = MakeTable(3);
  // An older bad file is left as it is when this run rejects nothing.
  std::ofstream(Path("orders_bad.txt")) << "old";
  auto session = Session("orders");
  ASSERT_TRUE(Run(*session));
  EXPECT_EQ(Read(Path("orders_bad.txt")), "old");
  EXPECT_FALSE(fs::exists(Path("orders_bad.txt.bak")));
}

TEST_F(ConverterTest, BadFileFallsBackToTheDocumentsFolder) {
  TMemTable table = MakeTable(3);
  table.Rows[1][1] = "#bad";
  MemTables()["orders"] = table;
  // BadFolder is set to a folder that does not exist, so the bad file goes to the Documents folder
  // under the test home instead.
  TTestSourceOptions::BadFolder = Dir + "/missing/folder";
  auto session = Session("orders");
  ASSERT_TRUE(Run(*session));
  std::string fallback = Dir + "/home/Documents/Ferrolune/orders_bad.txt";
  EXPECT_EQ(Read(fallback), "\xEF\xBB\xBF\"c0\",\"c1\",\"c2\"\r\n\"20\",\"#bad\",\"22\"\r\n");
  EXPECT_THAT(Log, ::testing::Contains(HasSubstr("Please see the Bad File: " + fallback + ".")));
}

TEST_F(ConverterTest, StopEndsTheItemAsPartly) {
  MemTables()["orders"] = MakeTable(50);
  auto session = Session("orders");
  ASSERT_TRUE(Run(*session, [&](TConvertSessionExecutor& executor) {
    // The write hook stops the executor right after the 7th row is written, so records 8 to 50 are
    // never read.
    Dest(*session).Writer.OnWrite = [&executor](int64_t written) {
      if (written == 7) executor.Stop();
    };
  }));
  EXPECT_EQ(OutputRows().size(), 7u);
  EXPECT_THAT(Log, ::testing::Contains("Stopped"));
  EXPECT_EQ(Log.back(),
            "7 of 50 records read, 7 rows written, 0 rejected, 0 not loaded, 43 not read. Stopped by the user at "
            "record 8. A re-run with Skip Rows 7 continues from record 8.");
  // A stop by the user gives exit status 2 and counts the item as failed.
  EXPECT_EQ(Executor->ExitStatus(), 2);
  EXPECT_EQ(Executor->FailedItems().size(), 1u);
}

TEST_F(ConverterTest, LogFileMayNotBeTheSource) {
  MemTables()[Path("orders.json")] = MakeTable(3);
  auto session = Session(Path("orders.json"));
  // "Dir/./orders.json" names the same file as the source, so ConfigOne(0) rejects it.
  session->Misc()->LogFile = Dir + "/./orders.json";
  ASSERT_TRUE(Run(*session));
  EXPECT_THAT(Log, ::testing::Contains("Log File can not set to Source Data File."));
  EXPECT_THAT(Log, ::testing::Contains("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(0) Exception"));
}

TEST_F(ConverterTest, FileInUseEarnsTheHint) {
  // No table is registered as "locked"; the source's I/O error 32 earns the hint about closing the
  // file.
  auto session = Session("locked");
  ASSERT_TRUE(Run(*session));
  EXPECT_THAT(Log, ::testing::Contains("I/O error 32"));
  EXPECT_THAT(Log, ::testing::Contains("Please close data file if it is opened in other application."));
}

// Item "b" has no table and fails, while "a" and "c" share one writer: BeforeWork and AfterWork
// each run once, and 2+3 rows are written.
TEST_F(ConverterTest, NTo1RunSharesTheWriterAndSummarises) {
  MemTables()["a"] = MakeTable(2);
  MemTables()["c"] = MakeTable(3);
  auto session = Factory->NewSession("MemSetToFile");
  auto& choice =
      static_cast<TTestChoiceOptions&>(*static_cast<TNItemSourceSetOptions*>(session->SourceSet())->Choice());
  choice.Items = {"a", "b", "c"};
  Dest(*session).DestFile = Path("out.txt");
  ASSERT_TRUE(Run(*session));

  EXPECT_EQ(Dest(*session).Writer.BeforeWorkCount, 1);
  EXPECT_EQ(Dest(*session).Writer.AfterWorkCount, 1);
  EXPECT_EQ(OutputRows().size(), 5u);
  EXPECT_THAT(Log, ::testing::Contains("Convert Failed"));
  // Takes the eight lines just before the final summary line.
  std::vector<std::string> tail(Log.end() - 9, Log.end() - 1);
  EXPECT_THAT(tail, ElementsAre("Total Convert Records: 5", "End Convert", "Total 3 files", "Converted 3 files",
                                "Succeeded 2 files", "Failed (partly) 1 files", "Failed (partly) files:", "b"));
  // Each file's account, then the run's.
  EXPECT_THAT(Log, ::testing::Contains("a: 2 records read, 2 rows written, 0 rejected, 0 not loaded. Completed."));
  EXPECT_THAT(Log, ::testing::Contains(StartsWith("b: 0 records read, 0 rows written, 0 rejected, 0 not loaded. "
                                                  "Failed in b: ")));
  EXPECT_THAT(Log.back(), StartsWith("5 records read, 5 rows written, 0 rejected, 0 not loaded, the rest not read. "
                                     "Failed in b: "));
  EXPECT_EQ(Executor->ExitStatus(), 1);
}

}  // namespace

namespace {

TEST_F(ConverterTest, NTo1RunFinishesTheWriterWhenTheLastItemFails) {
  MemTables()["a"] = MakeTable(2);
  auto session = Factory->NewSession("MemSetToFile");
  auto& choice =
      static_cast<TTestChoiceOptions&>(*static_cast<TNItemSourceSetOptions*>(session->SourceSet())->Choice());
  // The failing item comes last, and the shared writer is still finished exactly once.
  choice.Items = {"a", "locked"};
  Dest(*session).DestFile = Path("out.txt");
  ASSERT_TRUE(Run(*session));
  EXPECT_EQ(Dest(*session).Writer.BeforeWorkCount, 1);
  EXPECT_EQ(Dest(*session).Writer.AfterWorkCount, 1);
  EXPECT_EQ(OutputRows().size(), 2u);
}

}  // namespace

namespace {

TEST_F(ConverterTest, WindowModeRunLeavesATemplateCopy) {
  MemTables()["orders"] = MakeTable(1);
  auto session = Session("orders");
  session->DefaultExt = "tif";
  // Running attended writes a copy of the session settings to "recent." plus DefaultExt in the
  // test config folder.
  bool ok = Run(*session, [](TConvertSessionExecutor& e) { e.SetUnattended(false); });
  ASSERT_TRUE(ok);
  std::string copy = Read(Dir + "/home/.config/Ferrolune/recent.tif");
  EXPECT_THAT(copy, HasSubstr("SourceFile=orders\r\n"));
  EXPECT_THAT(copy, HasSubstr("ErrorsToAllow=50\r\n"));
}

}  // namespace

namespace {

// A bad source must not flood the logs: five errors per item reach the
// global log, twenty write errors are described in detail.
TEST_F(ConverterTest, LoggingCaps) {
  TMemTable table = MakeTable(30);
  // All 30 rows are rejected and there is no error limit, so every rejection is attempted against
  // both logging caps.
  for (auto& row : table.Rows) row[0] = "reject";
  MemTables()["orders"] = table;
  TMemoryLogAppender memory;
  TLog::GetLogger()->AddAppender(&memory);
  auto session = Session("orders", 0);
  bool ok = Run(*session);
  // The appender is removed before any assertion, so an ASSERT that returns early cannot leave the
  // local appender registered with the global logger.
  TLog::GetLogger()->RemoveAppender(&memory);
  ASSERT_TRUE(ok);
  auto count = [&](const std::string& text) {
    const std::vector<std::string> lines = memory.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  // Five rejections reach the global log under the per-item cap, and twenty more come from the
  // detailed write-error descriptions.
  EXPECT_EQ(count("row rejected"), 5 + 20);
  EXPECT_EQ(count("DataWriter.Write Error Count>20"), 1);
  EXPECT_EQ(Executor->Converter().Status().ErrorCount, 30);
}

}  // namespace
