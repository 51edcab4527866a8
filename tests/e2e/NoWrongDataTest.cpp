// The database holds what the source holds, and a run that says it
// succeeded did: upsert by its key, no member or digit dropped, no value
// rewritten, dry runs that predict, logons that wait for a lock, downloads
// that keep to the configured time. Through the real executable, checking
// the database's content.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "../json/DownloadTestServer.h"
#include "E2eFixture.h"

namespace {

using TChecks = std::vector<std::pair<std::string, std::string>>;
class NoWrongData;

struct TCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Files;
  std::string Setup;                      // SQL on db.sqlite before the runs
  std::vector<std::string> Runs;          // arguments of each run, in order; "{url}" is the case's server
  int Status;                             // of the last run
  TChecks Checks;                         // query on db.sqlite -> its rows
  std::vector<std::string> Said;          // texts the last run printed or logged
  std::vector<std::string> Missing = {};  // files that must not exist afterwards
  // Runs before the first run (a lock holder, a server, a crashed writer's
  // files); what it returns runs after the last.
  std::function<std::function<void()>(NoWrongData&)> Around = {};
  double MaxSeconds = 0;  // of the last run; 0 unchecked
};

class NoWrongData : public E2eTest {
 public:
  using E2eTest::Path;
  using E2eTest::Query;
  using E2eTest::ReadFile;
  std::string Url;

  int RunLine(const std::string& args) const {
    return Shell(std::string("'") + FERROLUNE_EXE + "' " + args + " logfile=run.log 2> err.txt");
  }

  // Leaves db.sqlite as a writer killed inside a transaction leaves it: some
  // of its changes already in the file, the hot journal beside it.
  void LeaveHotJournal() const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("live.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10;"
                 "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO t SELECT i, hex(randomblob(200)) FROM n;"
                 "BEGIN; DELETE FROM t WHERE id > 500;",
                 nullptr, nullptr, nullptr);
    std::filesystem::copy_file(Path("live.db"), Path("db.sqlite"));
    std::filesystem::copy_file(Path("live.db-journal"), Path("db.sqlite-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_GT(std::filesystem::file_size(Path("db.sqlite-journal")), 4096u);
  }
};

std::string Lines(int from, int to, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = from; i <= to; ++i) text += line(i) + "\n";
  return text;
}

const char kKeyed[] = "{\"id\": 1, \"v\": \"a\"}\n{\"id\": 2, \"v\": \"b\"}\n{\"id\": 3, \"v\": \"c\"}\n";
const char kUpsert[] = "source=in.jsonl sqlite_database=db.sqlite table=t load_type=upsert update_key=id";

const TCase kCases[] = {
    // 1: the key the user named decides, with or without a unique index.
    {"UpsertWithoutIndexUpdatesByKey",
     {{"in.jsonl", kKeyed}},
     "CREATE TABLE t (id INTEGER, v TEXT, keep TEXT DEFAULT 'k'); INSERT INTO t (id, v) VALUES (1, 'old');",
     {kUpsert, kUpsert},
     0,
     {{"SELECT count(*), count(DISTINCT id), group_concat(v || keep) FROM (SELECT * FROM t ORDER BY id)",
       "3|3|ak,bk,ck"}},
     {"Upsert: 0 rows inserted, 3 rows updated.", "Upsert into t: no index on id"}},
    {"UpsertByUniqueIndexOfTheKey",
     {{"in.jsonl", kKeyed}},
     "CREATE TABLE t (rid INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER UNIQUE, v TEXT, keep TEXT);"
     "INSERT INTO t (id, v, keep) VALUES (2, 'old', 'k');",
     {kUpsert},
     0,
     {{"SELECT group_concat(id || v || ifnull(keep, '-'), ' ') FROM (SELECT * FROM t ORDER BY id)", "1a- 2bk 3c-"},
      {"SELECT rid FROM t WHERE id = 2", "1"}},
     {"Upsert: 2 rows inserted, 1 rows updated."}},
    {"UpsertWhereTheUniqueIndexIsWiderThanTheKey",
     {{"in.jsonl", kKeyed}},
     "CREATE TABLE t (id INTEGER, v TEXT, UNIQUE (id, v)); INSERT INTO t VALUES (1, 'old');",
     {kUpsert},
     0,
     {{"SELECT group_concat(id || v, ' ') FROM (SELECT * FROM t ORDER BY id)", "1a 2b 3c"}},
     {"Upsert: 2 rows inserted, 1 rows updated."}},
    // 2: a record without a key value is rejected, and a new table's key is
    // no rowid that SQLite would fill in.
    {"UpsertRejectsRecordsWithoutKey",
     {{"in.jsonl", "{\"id\": 1, \"v\": \"a\"}\n{\"v\": \"no key\"}\n{\"id\": null, \"v\": \"null key\"}\n"}},
     "",
     {kUpsert, kUpsert},
     2,
     {{"SELECT count(*), group_concat(id || v) FROM t", "1|1a"},
      {"SELECT type, pk FROM pragma_table_info('t') WHERE name = 'id'", "INT|1"}},
     {"no value for update key id", "Upsert: 0 rows inserted, 1 rows updated."}},
    {"UpdateRejectsRecordsWithoutKey",
     {{"in.jsonl", "{\"id\": 1, \"v\": \"a\"}\n{\"v\": \"no key\"}\n"}},
     "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'old');",
     {"source=in.jsonl sqlite_database=db.sqlite table=t load_type=update update_key=id"},
     2,
     {{"SELECT group_concat(id || v) FROM t", "1a"}},
     {"no value for update key id"}},
    // 3: members that first appear late reach an existing table.
    {"LateMembersReachAnExistingTable",
     {{"in.jsonl",
       Lines(1, 2000,
             [](int i) { return "{\"id\": " + std::to_string(i) + (i >= 1000 ? ", \"late\": \"L\"" : "") + "}"; })}},
     "CREATE TABLE t (id INTEGER, late TEXT);",
     {"source=in.jsonl sqlite_database=db.sqlite table=t"},
     0,
     {{"SELECT count(*), count(late), min(id) FILTER (WHERE late = 'L') FROM t", "2000|1001|1000"}},
     {"2000 records read"}},
    // 4: strings are stored as they are; only null and missing are NULL.
    {"TheStringNullIsAString",
     {{"in.jsonl", "{\"id\": 1, \"s\": \"NULL\"}\n{\"id\": 2, \"s\": null}\n{\"id\": 3}\n{\"id\": 4, \"s\": \"\"}\n"}},
     "",
     {"source=in.jsonl sqlite_database=db.sqlite table=t",
      "source=in.jsonl sqlite_database=db.sqlite table=n nullif=NULL"},
     0,
     {{"SELECT group_concat(quote(s), ' ') FROM (SELECT * FROM t ORDER BY id)", "'NULL' NULL NULL ''"},
      {"SELECT group_concat(quote(s), ' ') FROM (SELECT * FROM n ORDER BY id)", "NULL NULL NULL ''"}},
     {}},
    // 6: a U+0000 inside a value survives SQL-file output and dest_sql=.
    {"NulInsideAValueRoundTripsThroughAScript",
     {{"in.jsonl", "{\"s\": \"a\\u0000b\"}\n{\"s\": \"plain\"}\n{\"s\": \"\\u0000\"}\n"},
      {"s.jif",
       "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\n"
       "SelectedColumnNames=s\r\nMapColumns=1\r\nSourceFile=in.jsonl\r\nDataItem=[]\r\nDestTable=t\r\n"
       "LoadType=0\r\nSaveToSql=1\r\nSaveToSqlFile=out.sql\r\nSqlToSqlEncoding=UTF-8\r\nDestFields=s*TEXT**\r\n"}},
     "CREATE TABLE t (s TEXT);",
     {"session=s.jif sqlite_database=db.sqlite", "dest_sql=out.sql sqlite_database=db.sqlite"},
     0,
     {{"SELECT group_concat(hex(s), ' ') FROM t", "610062 706C61696E 00"}},
     {}},
    // 7: a script's literals reach SQLite byte for byte.
    {"ScriptLineBreaksStayInsideLiterals",
     {{"in.sql",
       "INSERT INTO t VALUES ('line1\nline2');\r\nINSERT INTO t VALUES ('a\rb');\nINSERT INTO t VALUES "
       "('c\r\nd');\n"}},
     "CREATE TABLE t (s TEXT);",
     {"dest_sql=in.sql sqlite_database=db.sqlite"},
     0,
     {{"SELECT group_concat(hex(s), ' ') FROM t", "6C696E65310A6C696E6532 610D62 630D0A64"}},
     {}},
    // 8: a member name holding U+0000 is a column like any other.
    {"NulInAMemberNameBecomesAColumn",
     {{"in.json", "[{\"a\\u0000b\": \"x\", \"id\": 1}]"}},
     "",
     {"source=in.json sqlite_database=db.sqlite table=t"},
     0,
     {{"SELECT a_b, id FROM t", "x|1"}},
     {}},
    {"AFailureBeforeAnythingLeavesNoDatabase",
     {{"in.jsonl", kKeyed}},
     "",
     {"source=in.jsonl sqlite_database=fresh.db load_type=update update_key=nope"},
     1,
     {},
     {"Option update_key: \"nope\""},
     {"fresh.db"}},
    // 9: a session that could not be replayed is refused before anything
    // runs, and so is one that cannot be written.
    {"SessionKeepsNamesWithSeparatorsAndLineBreaks",
     {{"in.jsonl", "{\"a|b\": 1, \"c*d\": 2, \"e\\nf\": 3, \" g\": 4, \"||\": 5, \"**\": 6}\n"}},
     "CREATE TABLE other (x);",
     {"source=in.jsonl sqlite_database=db.sqlite table=t save_session=s.jif", "session=s.jif"},
     0,
     {{"SELECT count(*), count(DISTINCT a_b || [c*d] || e_f || g || [__] || [**]) FROM t", "2|1"},
      {"SELECT a_b, [c*d], e_f, g, [__], [**] FROM t LIMIT 1", "1|2|3|4|5|6"}},
     {"session saved to s.jif"}},
    {"SessionPathThatCannotBeWrittenIsFoundFirst",
     {{"in.jsonl", kKeyed}},
     "CREATE TABLE other (x);",
     {"source=in.jsonl sqlite_database=db.sqlite table=t save_session=no/such/dir/s.jif"},
     1,
     {{"SELECT count(*) FROM sqlite_master WHERE name = 't'", "0"}},
     {"Option save_session: cannot write \"no/such/dir/s.jif\""}},
    // 10: a dry run reads what the real run will read, hot journal and all.
    {"DryRunAfterAKilledWriterPredictsTheRealRun",
     {{"in.jsonl", Lines(1, 2000, [](int i) { return "{\"id\": " + std::to_string(i) + ", \"v\": \"new\"}"; })}},
     "",
     {std::string(kUpsert) + " dry_run=1", kUpsert},
     0,
     {{"SELECT count(*), count(*) FILTER (WHERE v = 'new') FROM t", "2000|2000"}},
     {"Upsert: 0 rows inserted, 2000 rows updated."},
     {},
     [](NoWrongData& t) -> std::function<void()> {
       t.LeaveHotJournal();
       // The first run's prediction, checked once it ran.
       return [&t] {
         EXPECT_NE(t.ReadFile("err-dry.txt").find("dry run: 2000 records read, 0 would be inserted, 2000 updated"),
                   std::string::npos)
             << t.ReadFile("err-dry.txt");
       };
     }},
    // 11: a logon waits for another process's lock.
    {"LogonWaitsForALock",
     {{"in.jsonl", kKeyed}},
     "CREATE TABLE t (id INTEGER, v TEXT);",
     {"source=in.jsonl sqlite_database=db.sqlite table=t"},
     0,
     {{"SELECT count(*) FROM t", "3"}},
     {},
     {},
     [](NoWrongData& t) -> std::function<void()> {
       auto locked = std::make_shared<std::atomic<bool>>(false);
       auto holder = std::make_shared<std::thread>([&t, locked] {
         sqlite3* db = nullptr;
         sqlite3_open(t.Path("db.sqlite").c_str(), &db);
         sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
         *locked = true;
         std::this_thread::sleep_for(std::chrono::milliseconds(1000));
         sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       });
       while (!*locked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
       return [holder] { holder->join(); };
     }},
    // 12: a download keeps to config.ini [Download] StallTimeout.
    {"DownloadKeepsTheConfiguredStallTime",
     {{"home/.config/Ferrolune/config.ini", "[Download]\r\nStallTimeout=1\r\n"}},
     "",
     {"source={url} sqlite_database=db.sqlite table=t"},
     1,
     {},
     {"for 1 seconds (config.ini [Download] StallTimeout)"},
     {"db.sqlite"},
     [](NoWrongData& t) -> std::function<void()> {
       auto server = std::make_shared<TTestHttpServer>([](TTestHttpServer& s, int fd, const std::string&) {
         TTestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n[");
         for (int i = 0; i < 1000 && !s.Stopping(); ++i) TTestHttpServer::Pause(20);
       });
       t.Url = server->Url("/stall.json");
       return [server] {};
     },
     10},
};

TEST_F(NoWrongData, DatabaseHoldsWhatTheSourceHolds) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    Url.clear();
    for (const auto& [name, text] : c.Files) WriteFile(name, text);
    if (!c.Setup.empty()) Exec("db.sqlite", c.Setup);
    std::function<void()> after;
    if (c.Around) after = c.Around(*this);
    if (HasFatalFailure()) return;
    int status = -1;
    double seconds = 0;
    for (std::size_t i = 0; i < c.Runs.size(); ++i) {
      std::string args = c.Runs[i];
      if (const auto at = args.find("{url}"); at != std::string::npos) args.replace(at, 5, Url);
      const auto start = std::chrono::steady_clock::now();
      status = RunLine(args);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (i == 0 && c.Runs.size() > 1) std::filesystem::copy_file(dir_ / "err.txt", dir_ / "err-dry.txt");
    }
    const std::string said = ReadFile("err.txt") + ReadFile("run.log");
    EXPECT_EQ(status, c.Status) << said;
    for (const auto& [sql, rows] : c.Checks) EXPECT_EQ(Query("db.sqlite", sql), rows) << sql << "\n" << said;
    for (const std::string& text : c.Said) EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
    for (const std::string& file : c.Missing) EXPECT_FALSE(Exists(file)) << file;
    if (c.MaxSeconds > 0) {
      EXPECT_LT(seconds, c.MaxSeconds);
    }
    if (after) after();
  }
}

}  // namespace
