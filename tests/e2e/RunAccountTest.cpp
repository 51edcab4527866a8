// What a run says about its records, alike in the log and on the terminal
// and true to the database: error limits with Append and Replace, unmatched
// update keys, a full disk, a folder Replace that is rolled back, a folder
// of bad files, and SIGINT/SIGTERM in the middle of a large run.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "../json/DownloadTestServer.h"
#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace fs = std::filesystem;

namespace {

// One line per record from from to to, both included, each ending in "\n".
std::string AccountLines(int from, int to, const std::function<std::string(int)>& record) {
  std::string text;
  for (int i = from; i <= to; ++i) text += record(i) + "\n";
  return text;
}

std::string IdV(int i, int v) { return "{\"id\": " + std::to_string(i) + ", \"v\": " + std::to_string(v) + "}"; }

// Odd ids valid, even ids break the CHECK (v >= 0).
std::string Alternating(int count) {
  // For 7 records, ids 1, 3, 5 and 7 keep v = id and ids 2, 4 and 6 get -2, -4 and -6, which the
  // CHECK refuses.
  return AccountLines(1, count, [](int i) { return IdV(i, i % 2 ? i : -i); });
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  // p moves past the inserted text, so a replacement that contains from is not replaced again.
  for (size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
}

// The quick import's summary line without its ", 0.12 s": the account as
// the log words it.
std::string QuickSummary(const std::string& err) {
  // Keeps the last summary line in err, from its counts on; the "ferrolune: " and "dry run: "
  // heads are not part of group 2.
  static const std::regex line(R"(ferrolune: (dry run: )?(\d+(?: of \d+)? records read, [^\n]*))");
  // The time is cut together with its separator: "..., 0.12 s. Stopped by ..." becomes "... .
  // Stopped by ..." with the ", 0.12 s" gone.
  static const std::regex seconds(R"(, \d+\.\d\d s\. )");
  std::string found;
  for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator(); ++it)
    found = (*it)[2];
  return std::regex_replace(found, seconds, ". ");
}

// Trailing newlines are dropped first; with no "\n" left, rfind gives npos, and npos + 1 wraps to
// 0, so the whole text comes back.
std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

class RunAccountTest : public E2eTest {
 protected:
  // Runs through the shell (for ulimit) with standard error in err.txt.
  int RunShell(const std::string& prefix, const std::vector<std::string>& args) const {
    // Each argument is single-quoted so the shell keeps it one word, and the prefix (a trap and
    // ulimit) runs in the same shell just before the program.
    std::string line = prefix + "'" + std::string(FERROLUNE_EXE) + "'";
    for (const std::string& a : args) line += " '" + a + "'";
    return Shell(line + " 2> err.txt");
  }
  // Takes the first result of sql as a number; std::stol throws if that result does not start with
  // one.
  long Count(const std::string& sql) const { return std::stol(Query("db.sqlite", sql)); }

  // Waits until the file holds text (false after timeoutMs).
  bool WaitForText(const std::string& file, const std::string& text, int timeoutMs = 60000) const {
    // The wait counts only the 2 ms sleeps, not the time spent reading the file, so the real wait
    // can run past timeoutMs.
    for (int waited = 0; waited < timeoutMs; waited += 2) {
      if (ReadFile(file).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
};

// One run to check twice, once through a session file and once as a one-command import, with the
// counts and wording its account line must show.
struct TAccountCase {
  const char* name;
  std::string tableSql;                        // the table before the run
  std::map<std::string, std::string> files;    // source files
  // When true the session is a folder session for the *.json files in "in" instead of a
  // single-file session.
  bool folder;                                 // the source is folder "in"
  std::map<std::string, std::string> session;  // session keys
  std::string quick;                           // quick-import options
  std::string limit;                           // shell prefix
  // The exit status expected from both forms of the run.
  int exitCode;
  long records, written, rejected;  // written -1: as many as the table took
  std::string checkSql, checkValue;
  // Parts of the account line; {rows}/{next} stand for the rows written
  // and the record after them, {in} for the folder of the sources.
  std::vector<std::string> says, quickSays;
};

// The table and source files of each case are written fresh before each of its two runs; paths in
// the expected wording are built from dir, so they match the log.
std::vector<TAccountCase> Cases(const std::string& dir) {
  std::string pad(1000, 'x');
  // 5000 records of over 1000 bytes each, about 5 MB, more than the file-size limit of the
  // full-disk case lets the database reach.
  const std::string big = AccountLines(1, 5000, [&](int i) {
    return "{\"id\": " + std::to_string(i) + ", \"v\": 1, \"pad\": \"" + pad + "\"}";
  });
  // A recursive CTE counts 1..2000 and inserts each as (i, 0), so the old rows sum to 0 and can be
  // told apart from the new rows' v = 1.
  const std::string twoThousand =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT i, 0 FROM n";
  const std::string hundred =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) INSERT INTO t SELECT i, 0 FROM n";
  const std::map<std::string, std::string> idv = {{"DestFields", "id*INTEGER**|v*INTEGER**"}};
  // map::insert leaves keys that are already there alone, so a case's own DestFields (full disk)
  // wins over the id/v default.
  auto keys = [&](std::map<std::string, std::string> extra) {
    extra.insert(idv.begin(), idv.end());
    if (!extra.count("SourceFile")) extra["SourceFile"] = dir + "/in.json";
    return extra;
  };
  // Error limit, Append: with 2 errors allowed, ids 2 and 4 are rejected and id 6 is the third, so
  // the run stops after 6 records, 1, 3 and 5 are written and id 7 is not read; Skip Rows 6
  // continues from 7. Replace rolls those 3 rows back into "not loaded" and keeps 10, 20, 30.
  // Update: 100 of the 150 ids match rows, giving sum(v) 100. Full disk: the row count must be a
  // multiple of 1000, whole batches only.
  return {
      {"error limit, Append",
       "CREATE TABLE t (id INTEGER, v INTEGER CHECK (v >= 0))",
       {{"in.json", Alternating(7)}},
       false,
       keys({{"ErrorsToAllow", "2"}}),
       "source=in.json table=t errors_to_allow=2",
       "",
       2,
       7,
       3,
       3,
       "SELECT group_concat(id) FROM t",
       "1,3,5",
       {"6 of 7 records read, 3 rows written, 3 rejected (bad file: " + dir + "/in_bad.txt), 0 not loaded, 1 not read. "
        "Stopped by the error limit: more than 2 records rejected (Errors to allow 2). A re-run with Skip Rows 6 "
        "continues from record 7."},
       {"(errors_to_allow=2). A re-run with skip_rows=6 continues from record 7."}},
      {"error limit, Replace",
       "CREATE TABLE t (id INTEGER, v INTEGER CHECK (v >= 0)); INSERT INTO t VALUES (10, 1), (20, 2), (30, 3)",
       {{"in.json", Alternating(7)}},
       false,
       keys({{"ErrorsToAllow", "2"}, {"LoadType", "1"}}),
       "source=in.json table=t errors_to_allow=2 load_type=replace",
       "",
       2,
       7,
       0,
       3,
       "SELECT group_concat(id) FROM t",
       "10,20,30",
       {"6 of 7 records read, 0 rows written, 3 rejected (bad file: " + dir + "/in_bad.txt), 3 not loaded, 1 not read. "
        "Stopped by the error limit: more than 2 records rejected (Errors to allow 2). Rolled back: the table keeps "
        "its 3 old rows. A re-run starts again from record 1."},
       {"Rolled back: the table keeps its 3 old rows."}},
      {"Update with unmatched keys",
       "CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER); " + hundred,
       {{"in.json", AccountLines(1, 150, [](int i) { return IdV(i, 1); })}},
       false,
       keys({{"LoadType", "2"}, {"UpdateKey", "id"}}),
       "source=in.json table=t load_type=update update_key=id",
       "",
       2,
       150,
       100,
       0,
       "SELECT count(*) || '|' || sum(v) FROM t",
       "100|100",
       {"150 records read, 100 rows written (0 inserted, 100 updated), 0 rejected, 50 not loaded (50 matched no row). "
        "Completed."},
       {"150 records read, 100 rows written to t (0 inserted, 100 updated)"}},
      {"full disk",
       "CREATE TABLE t (id INTEGER, v INTEGER, pad TEXT)",
       {{"in.json", big}},
       false,
       keys({{"DestFields", "id*INTEGER**|v*INTEGER**|pad*TEXT**"}}),
       "source=in.json table=t",
       // The database may not outgrow 2 MB (4 MB where blocks are 1 KB).
       "trap '' XFSZ; ulimit -f 4000; ",
       1,
       5000,
       -1,
       0,
       "SELECT count(*) % 1000 FROM t",
       "0",
       {" rows written, 0 rejected, ", ". Failed: ", " A re-run with Skip Rows {rows} continues from record {next}."},
       {" A re-run with skip_rows={rows} continues from record {next}."}},
      {"folder Replace rolled back",
       "CREATE TABLE t (id INTEGER, v INTEGER); " + twoThousand,
       {{"in/a.json", AccountLines(1, 1000, [](int i) { return IdV(i, 1); })}, {"in/b.json", "[{\"id\": 4}, oops"}},
       true,
       {{"LoadType", "1"}, {"DestFields", "id*INTEGER**|v*INTEGER**"}},
       "source=in table=t load_type=replace",
       "",
       1,
       1001,
       0,
       0,
       "SELECT count(*) || '|' || sum(v) FROM t",
       "2000|0",
       {"1000 records read, 0 rows written, 0 rejected, 1000 not loaded, the rest not read. Failed in {in}/b.json: ",
        " Rolled back: the table keeps its 2000 old rows. A re-run starts again from record 1."},
       {"1000 records read, 0 rows written to t"}},
      {"folder with a bad file in each file",
       "CREATE TABLE t (id INTEGER, v INTEGER CHECK (v >= 0))",
       {{"in/a.json", Alternating(3)}, {"in/b.json", Alternating(3)}, {"in/c.json", Alternating(3)}},
       true,
       {{"DestFields", "id*INTEGER**|v*INTEGER**"}},
       "source=in table=t",
       "",
       2,
       9,
       6,
       3,
       "SELECT count(*) FROM t",
       "6",
       {"9 records read, 6 rows written, 3 rejected (bad files: 3 in {in}), 0 not loaded. Completed."},
       {"9 records read, 6 rows written to t, 3 rejected (bad files: 3 in {in})"}},
  };
}

// Each case runs as a session and as a one-command import; the log's account line must agree with
// the database, with the case's wording and with what the terminal printed.
TEST_F(RunAccountTest, SummaryLineLogAndDatabaseAgree) {
  for (const TAccountCase& c : Cases(dir_.string())) {
    for (const bool quick : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quick ? ", one-command import" : ", session"));
      // Files of the previous run are removed first, so a run that fails to write its log or bad
      // file cannot pass on old contents.
      fs::remove_all(Path("in"));
      for (const char* f : {"db.sqlite", "run.log", "in.json", "in_bad.txt", "err.txt"}) fs::remove(Path(f));
      for (const auto& [name, text] : c.files) WriteFile(name, text);
      Exec("db.sqlite", c.tableSql);
      std::vector<std::string> args = {"sqlite_database=db.sqlite", "logfile=run.log"};
      if (quick) {
        std::istringstream words(c.quick);
        for (std::string w; words >> w;) args.push_back(w);
      } else if (c.folder) {
        // A folder case gets a folder session for the *.json files, saved as s.jin, which the next
        // line names.
        WriteFolderSession("*.json", c.session);
        args.push_back("session=s.jin");
      } else {
        WriteSession("s.jif", c.session);
        args.push_back("session=s.jif");
      }
      const int exitCode = RunShell(c.limit, args);
      const std::string log = ReadFile("run.log");
      const std::string err = ReadFile("err.txt");
      EXPECT_EQ(exitCode, c.exitCode) << log;
      EXPECT_EQ(Query("db.sqlite", c.checkSql), c.checkValue);

      const TRunCounts counts = ParseRunCounts(log);
      ASSERT_TRUE(counts.Found) << log;
      // For the full-disk case the written count is what the table holds; at least 1000 rows means
      // at least one batch was committed before the disk filled.
      const long rows = c.written >= 0 ? c.written : Count("SELECT count(*) FROM t");
      if (c.written < 0) {
        EXPECT_GE(rows, 1000);
      }
      EXPECT_EQ(counts.Written, rows) << counts.Line;
      EXPECT_EQ(counts.Rejected, c.rejected) << counts.Line;
      // Every record read is written, rejected or not loaded, in both forms of the run.
      EXPECT_EQ(counts.Read, counts.Written + counts.Rejected + counts.NotLoaded) << counts.Line;
      // A negative NotRead means the line gives no number ("the rest not read"); then only fewer
      // records than the source holds can have been read.
      if (counts.NotRead >= 0)
        EXPECT_EQ(counts.Read + counts.NotRead, c.records) << counts.Line;
      else
        EXPECT_LT(counts.Read, c.records) << counts.Line;
      // Placeholders become numbers: with 3000 rows written, "{rows}" gives 3000 and "{next}"
      // gives 3001, as in "A re-run with Skip Rows 3000 continues from record 3001."
      for (std::string part : quick ? c.quickSays : c.says) {
        Replace(part, "{rows}", std::to_string(rows));
        Replace(part, "{next}", std::to_string(rows + 1));
        Replace(part, "{in}", Path("in"));
        EXPECT_NE(counts.Line.find(part), std::string::npos) << part << "\n" << counts.Line;
      }
      // The terminal says what the log says.
      if (quick)
        EXPECT_EQ(QuickSummary(err), counts.Line) << err;
      else
        EXPECT_EQ(LastLine(err), "[warn]\tSummary: " + counts.Line) << err;
    }
  }
}

// A signal sent after the first commit must stop the run at a commit boundary with status 2, an
// account line naming the signal, and a re-run hint that really completes the table.
TEST_F(RunAccountTest, SignalsStopALargeRunAsStopDoes) {
  // Enough for the signal to land well inside the run: it is sent after
  // the first commit, at 1000 rows.
  constexpr long kRecords = 300000;
  {
    // The stream is closed at the end of the block, so the file is complete before the run starts.
    std::ofstream out(Path("big.json"), std::ios::binary);
    for (long i = 1; i <= kRecords; ++i) out << "{\"id\":" << i << ",\"name\":\"n" << i << "\"}\n";
  }
  WriteSession("s.jif", {{"SourceFile", Path("big.json")}, {"DestFields", "id*INTEGER**|name*TEXT**"}});
  struct Case {
    int signal;
    bool quick;
  };
  // SIGINT is tried with the session run and SIGTERM with the one-command import, so each signal
  // and each form is covered once.
  for (const Case& c : {Case{SIGINT, false}, Case{SIGTERM, true}}) {
    const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
    SCOPED_TRACE(name + (c.quick ? ", one-command import" : ", session"));
    for (const char* f : {"db.sqlite", "run.log"}) fs::remove(Path(f));
    Exec("db.sqlite", "CREATE TABLE t (id INTEGER, name TEXT)");
    std::vector<std::string> args = {"sqlite_database=db.sqlite", "logfile=run.log"};
    args.push_back(c.quick ? "source=big.json" : "session=s.jif");
    if (c.quick) args.push_back("table=t");
    const pid_t pid = Start(args);
    // The log tells at each commit how far the run is final: the signal
    // lands after the first.
    ASSERT_TRUE(WaitForText("run.log", "] Committed: ")) << ReadFile("run.log");
    ASSERT_EQ(kill(pid, c.signal), 0);
    const int exitCode = Wait(pid);
    const std::string log = ReadFile("run.log");
    const std::string err = ReadFile("stderr.txt");
    EXPECT_EQ(exitCode, 2) << log;

    // Every record read before the signal is committed, none after it, and
    // nothing is left for a later open to roll back.
    const long rows = Count("SELECT count(*) FROM t");
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kRecords);
    // max(id) equal to the count means the table holds exactly ids 1..rows: a prefix of the source
    // with no gaps.
    EXPECT_EQ(Count("SELECT max(id) FROM t"), rows);
    // An absent or empty journal means no transaction was left open for the next open of the
    // database to roll back.
    EXPECT_TRUE(!Exists("db.sqlite-journal") || fs::file_size(Path("db.sqlite-journal")) == 0);
    EXPECT_NE(log.find("] Stopped\r\n"), std::string::npos) << log;
    const TRunCounts counts = ParseRunCounts(log);
    EXPECT_EQ(counts.Written, rows) << counts.Line;
    EXPECT_EQ(counts.Read + counts.NotRead, kRecords) << counts.Line;
    const std::string skip = c.quick ? "skip_rows=" : "Skip Rows ";
    // With 1000 rows committed the line must read "Stopped by SIGINT at record 1001. A re-run with
    // Skip Rows 1000 continues from record 1001."
    EXPECT_NE(counts.Line.find("Stopped by " + name + " at record " + std::to_string(rows + 1) + ". A re-run with " +
                               skip + std::to_string(rows) + " continues from record " + std::to_string(rows + 1) +
                               "."),
              std::string::npos)
        << counts.Line;
    if (c.quick) {
      EXPECT_EQ(QuickSummary(err), counts.Line) << err;
      // The resume line is true: the re-run it names completes the table.
      ASSERT_EQ(Run({"source=big.json", "table=t", "sqlite_database=db.sqlite", "skip_rows=" + std::to_string(rows)}),
                0);
      EXPECT_EQ(Query("db.sqlite", "SELECT count(*) || '|' || count(DISTINCT id) FROM t"),
                std::to_string(kRecords) + "|" + std::to_string(kRecords));
    } else {
      EXPECT_EQ(LastLine(err), "[warn]\tSummary: " + counts.Line) << err;
    }
  }
}

// A download that is stopped by SIGINT must end with status 2, say nothing was written, and leave
// no partial download in TMPDIR.
TEST_F(RunAccountTest, ASignalDuringADownloadLeavesNoPartialFile) {
  TTestHttpServer server([](TTestHttpServer& s, int fd, const std::string&) {
    // A large body that comes slowly.
    if (!TTestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n")) return;
    const std::string chunk = AccountLines(1, 50, [](int i) { return IdV(i, i); });
    while (!s.Stopping() && TTestHttpServer::Send(fd, chunk))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  fs::create_directories(Path("tmp"));
  const pid_t pid = Start({"source=" + server.Url("/data.jsonl"), "sqlite_database=db.sqlite", "table=t"},
                          {{"TMPDIR", Path("tmp")}});
  bool partial = false;
  // Polls TMPDIR for up to about 30 s of sleeps until a file whose name contains ".part" shows the
  // download has begun.
  for (int waited = 0; waited < 30000 && !partial; waited += 5) {
    // The error_code form keeps a folder that is missing or changing during the scan from
    // throwing.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(Path("tmp"), ec))
      partial = partial || entry.path().filename().string().find(".part") != std::string::npos;
    if (!partial) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(partial);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  EXPECT_EQ(Wait(pid), 2);
  const std::string err = ReadFile("stderr.txt");
  EXPECT_NE(err.find("ferrolune: Stopped by SIGINT before the import began; nothing was written."), std::string::npos)
      << err;
  // The partial download file must be gone from tmp after the stop.
  EXPECT_TRUE(fs::is_empty(Path("tmp")));
}

}  // namespace
