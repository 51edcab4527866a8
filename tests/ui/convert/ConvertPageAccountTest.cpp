// The Convert page's result line and memo after runs that did not simply
// complete: they say what the log says, every notice is a memo line, and
// the counts agree with the database.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "e2e/ImportInvariant.h"
#include "infra/FileUtil.h"
#include "sqlite/SqliteConnection.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/convert/PageHarness.h"
#include "ui/convert/RunTestSupport.h"

namespace {

// Adds helpers that write session and input files and that read single values back from the test
// database; prompts_ records whatever the pages would show.
class ConvertPageAccountTest : public RunTest {
 protected:
  // A session of in.json (or of folder "in") into t, keys as given.
  std::string Session(bool folder, const std::string& keys) const {
    // The folder branch writes a JsonSetToTable session that reads every *.json in folder in,
    // without recursing, and the other branch writes a JsonToTable session that reads in.json.
    const std::string path = Path(folder ? "s.jin" : "s.jif");
    std::ofstream out(path, std::ios::binary);
    out << "[Load]\r\n";
    if (folder)
      out << "ConvertType=JsonSetToTable\r\nSourceType=JsonSet\r\nDestType=Table\r\nSourceStoreType=\r\nDataFolder="
          << Path("in") << "\r\nFilter=*.json\r\nRecursive=0\r\nMoveFiles=0\r\n";
    else
      out << "ConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\nSourceFile="
          << Path("in.json") << "\r\n";
    // Both kinds load into table t with columns id INTEGER and name TEXT and log to run.log, which
    // the test parses; the caller's keys, such as ErrorsToAllow=2, come last in the same CRLF
    // form.
    out << "DataItem=[]\r\nSublevel=1\r\nArrayDataMode=Use First Item\r\nDestTable=t\r\n"
           "DestFields=id*INTEGER**|name*TEXT**\r\nLogFile="
        << Path("run.log") << "\r\n"
        << keys;
    return path;
  }
  static void Write(const std::string& path, const std::string& text) {
    // Creating the parent folders first lets a case write in/a.json before folder in exists.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // records {"id":i,"name":"<name><i>"} for i = first .. last.
  static std::string Records(int first, int last, const std::string& name = "n") {
    std::string text;
    for (int i = first; i <= last; ++i)
      text += "{\"id\":" + std::to_string(i) + ",\"name\":\"" + name + std::to_string(i) + "\"}\n";
    return text;
  }
  // The first value of the query's first row as text.
  std::string Text(const std::string& sql) const {
    sqlite3* h = nullptr;
    sqlite3_open(db_.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    std::string text;
    // A query with no row, or with a NULL first value, leaves the text empty.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return text;
  }
  TRecordingPrompts prompts_;
};

// A file name in the test's folder.
using TPathOf = std::function<std::string(const std::string&)>;

// One scenario: the table's starting SQL, the input files, the session keys, how the run is cut
// short, and what the table and the result line must show afterwards.
struct TPageCase {
  const char* name;
  std::string tableSql;
  std::function<void(const TPathOf&)> files;
  bool folder;
  std::string keys;
  bool stop;      // Stop once the bar moves
  int pageCount;  // PRAGMA max_page_count for the run's connection, 0 none
  long written;   // -1: as many rows as the table holds afterwards
  std::string checkSql, checkValue;
  // Parts of the result line; {rows} and {next} for the rows written and
  // the record after them.
  std::vector<std::string> says;
};

TEST_F(ConvertPageAccountTest, ResultLineMemoAndLogAgreeWithTheDatabase) {
  const std::string old3 = "INSERT INTO t VALUES (11, 'a'), (13, 'b'), (15, 'c')";
  // The recursive CTE counts i from 1 to 2000, giving 2000 rows named old; old100 does the same
  // for 100.
  const std::string old2000 =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT i, 'old' "
      "FROM n";
  // In the Update case the 150 new records match ids 1 to 100, so 100 rows are updated; records
  // 101 to 150 match no row and make the 50 not loaded.
  const std::string old100 =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) INSERT INTO t SELECT i, 'old' "
      "FROM n";
  auto in = [](std::string text) { return [text](const TPathOf& path) { Write(path("in.json"), text); }; };
  // Rejected records go to in_bad.txt, whose full path the expected result lines name.
  const std::string bad = Path("in_bad.txt");
  // In the error limit cases the CHECK rejects even ids: records 1 to 6 are read and 2, 4 and 6
  // are rejected. The third rejection passes Errors to allow 2, so record 7 is never read. Append
  // keeps 1, 3 and 5, while Replace rolls back to the 3 old rows and counts its 3 as not loaded.
  const std::vector<TPageCase> cases = {
      {"error limit, Append",
       "CREATE TABLE t (id INTEGER CHECK (id % 2 = 1), name TEXT)",
       in(Records(1, 7)),
       false,
       "ErrorsToAllow=2\r\n",
       false,
       0,
       3,
       "SELECT group_concat(id) FROM t",
       "1,3,5",
       {"6 of 7 records read, 3 rows written, 3 rejected (bad file: " + bad +
        "), 0 not loaded, 1 not read. Stopped "
        "by the error limit: more than 2 records rejected (Errors to allow 2). A re-run with Skip Rows 6 continues "
        "from record 7."}},
      {"error limit, Replace",
       "CREATE TABLE t (id INTEGER CHECK (id % 2 = 1), name TEXT); " + old3,
       in(Records(1, 7)),
       false,
       "ErrorsToAllow=2\r\nLoadType=1\r\n",
       false,
       0,
       0,
       "SELECT group_concat(id) FROM t",
       "11,13,15",
       {"6 of 7 records read, 0 rows written, 3 rejected (bad file: " + bad +
        "), 3 not loaded, 1 not read. Stopped "
        "by the error limit: more than 2 records rejected (Errors to allow 2). Rolled back: the table keeps its 3 old "
        "rows. A re-run starts again from record 1."}},
      {"Stop in the middle",
       "CREATE TABLE t (id INTEGER, name TEXT)",
       in(Records(1, 300000)),
       false,
       "",
       true,
       0,
       -1,
       "SELECT max(id) = count(*) FROM t",
       "1",
       {"{rows} of 300000 records read, {rows} rows written, 0 rejected, 0 not loaded, ",
        " not read. Stopped by the user at record {next}. A re-run with Skip Rows {rows} continues from record "
        "{next}."}},
      {"Update with unmatched keys",
       "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT); " + old100,
       in(Records(1, 150, "new")),
       false,
       "LoadType=2\r\nUpdateKey=id\r\n",
       false,
       0,
       100,
       "SELECT count(*) FROM t WHERE name LIKE 'new%'",
       "100",
       {"150 records read, 100 rows written (0 inserted, 100 updated), 0 rejected, 50 not loaded (50 matched no "
        "row). Completed."}},
      {"full disk",
       "CREATE TABLE t (id INTEGER, name TEXT)",
       in(Records(1, 20000, std::string(300, 'x'))),
       false,
       "",
       false,
       600,
       -1,
       "SELECT count(*) % 1000 FROM t",
       "0",
       {" rows written, 0 rejected, ", ". Failed: ", "database or disk is full",
        " A re-run with Skip Rows {rows} continues from record {next}."}},
      {"folder Replace rolled back",
       "CREATE TABLE t (id INTEGER, name TEXT); " + old2000,
       [](const TPathOf& path) {
         // a.json's 1000 records are read before b.json fails, and Replace rolls them back, so all
         // 1000 are not loaded.
         Write(path("in/a.json"), Records(1, 1000));
         // b.json breaks off after its first element, which makes reading it fail.
         Write(path("in/b.json"), "[{\"id\": 4}, oops");
       },
       true,
       "LoadType=1\r\n",
       false,
       0,
       0,
       "SELECT count(*) FROM t WHERE name = 'old'",
       "2000",
       {"1000 records read, 0 rows written, 0 rejected, 1000 not loaded, the rest not read. Failed in ",
        " Rolled back: the table keeps its 2000 old rows. A re-run starts again from record 1."}},
  };
  for (const TPageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh application instance and an emptied test folder, so no
    // database, log or input of an earlier case remains.
    TApp::FreeInstance();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    app_ = TFerrolune::Instance();
    LogOn(c.tableSql);
    c.files([this](const std::string& name) { return Path(name); });
    // Capping the database at 600 pages makes the 20000 records with 300-character names fill it
    // part way; the case expects the committed rows to be a multiple of 1000.
    if (c.pageCount > 0)
      TDBConvertApp::DestDBObjectFactory()->GetConnection()->ExecSql("PRAGMA max_page_count = " +
                                                                     std::to_string(c.pageCount));
    auto session = Load(Session(c.folder, c.keys));
    TPageHarness pages(*session, prompts_);
    pages.LoadSession();
    bool stopped = false;
    if (c.stop) {
      // The timer, owned by the Convert page, polls every 5 ms while Run drives the event loop and
      // clicks Stop at the bar's first move; stopping the timer first makes the click happen once.
      auto* timer = new QTimer(pages.Convert.get());
      auto* bar = pages.Find<QProgressBar>(pages.Convert.get(), "pbConvert");
      QObject::connect(timer, &QTimer::timeout, timer, [&, timer, bar] {
        if (bar->value() <= 0) return;
        timer->stop();
        pages.Find<QPushButton>(pages.Convert.get(), "btnStop")->click();
        stopped = true;
      });
      timer->start(5);
    }
    // Every case expects Run to return false, the Update case included, even though its line ends
    // in Completed.
    EXPECT_FALSE(pages.Run());
    if (c.stop) {
      ASSERT_TRUE(stopped) << "the run ended before Stop";
    }

    EXPECT_EQ(Text(c.checkSql), c.checkValue);
    // When written is -1, the rows are whatever the table holds after the run, as in the Stop and
    // full disk cases.
    const long rows = c.written >= 0 ? c.written : static_cast<long>(Count("SELECT count(*) FROM t"));
    const std::string result = pages.Find<QLabel>(pages.Convert.get(), "lblNotify")->text().toStdString();
    const QStringList memo = pages.Find<QPlainTextEdit>(pages.Convert.get(), "memOutput")->toPlainText().split('\n');
    const TRunCounts counts = ParseRunCounts(ReadFileToString(Path("run.log")));
    // The result line is the memo's last line and the log's account.
    EXPECT_EQ(memo.back().toStdString(), result);
    EXPECT_EQ(counts.Line, result);
    EXPECT_EQ(counts.Written, rows) << result;
    // Read must split into written, rejected and not loaded: 6 = 3 + 3 + 0 for Append at the error
    // limit, 6 = 0 + 3 + 3 for Replace, and 150 = 100 + 0 + 50 for Update.
    EXPECT_EQ(counts.Read, counts.Written + counts.Rejected + counts.NotLoaded) << result;
    // part is a copy, so the placeholders are filled per case: with 41234 rows, {rows} becomes
    // 41234 and {next} becomes 41235.
    for (std::string part : c.says) {
      for (const auto& [from, to] :
           {std::pair<std::string, std::string>{"{rows}", std::to_string(rows)}, {"{next}", std::to_string(rows + 1)}})
        for (size_t p = 0; (p = part.find(from, p)) != std::string::npos;) part.replace(p, from.size(), to);
      EXPECT_NE(result.find(part), std::string::npos) << part << "\n" << result;
    }
    // Every notice of the run is a line of the memo, not only the last.
    if (std::string(c.name).rfind("error limit", 0) == 0) {
      EXPECT_TRUE(memo.contains("Maxinum error count (2) exceeded. ")) << memo.join('\n').toStdString();
    }
  }
}

}  // namespace
