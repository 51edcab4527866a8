// Damaged inputs, full disks, locked databases: every record ends in the
// table, in the bad file or in the log, and the exit status says which.
#include <unistd.h>

#include <filesystem>

#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {
// Builds one JSON object per line holding only an id, with both ends inclusive; Lines(3, 5) gives
// three lines with ids 3, 4 and 5, and from > to gives an empty string.
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "{\"id\": " + std::to_string(i) + "}\n";
  return text;
}
// Builds the text Query is expected to return: the ids from..to joined by newlines with no
// trailing one, leaving out skip1 and skip2. Ids(1, 5, 3) gives "1\n2\n4\n5". The default of 0
// skips nothing while the range starts above 0.
std::string Ids(int from, int to, int skip1 = 0, int skip2 = 0) {
  std::string text;
  for (int i = from; i <= to; ++i) {
    if (i == skip1 || i == skip2) continue;
    // The newline goes before every id but the first, so the result compares equal to the
    // newline-joined rows that Query gives back, as "-1\n-2" further down shows.
    text += (text.empty() ? "" : "\n") + std::to_string(i);
  }
  return text;
}
// Objects of 160 lines each, braces at the margin.
std::string LongObjects(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "{\n  \"id\": " + std::to_string(i);
    // The "{" and id line, these 158 field lines and the closing "}" make the 160 lines; field k
    // holds the number k.
    for (int k = 0; k < 158; ++k) text += ",\n  \"f" + std::to_string(k) + "\": " + std::to_string(k);
    text += "\n}\n";
  }
  return text;
}
}  // namespace

// Each case loads one input through a session into a freshly made table, then checks the exit
// status, the surviving ids in file order, the records counted in the bad file, and the totals
// given to ExpectNothingLost. "records" counts every record in the input, damaged ones included.
// "rejected" counts those expected in in_bad.txt. Exit status 2 goes with rejected records and 0
// with clean input.
TEST_F(E2eTest, DamagedInputsLoseNoRecord) {
  struct Case {
    const char* name;
    std::string text;
    int records;
    std::string ids;
    int rejected;
    int exitCode;
  };
  // As a worked case, "garbage after an object" has 10 records and rejects id 2, so t must hold 1
  // and 3..10 (Ids(1, 10, 2)), and 10 - 1 = 9 records count as loaded.
  const Case cases[] = {
      {"garbage after an object", "{\"id\": 1}\n{\"id\": 2} garbage\n" + Lines(3, 10), 10, Ids(1, 10, 2), 1, 2},
      {"two values on a line", Lines(1, 3) + "{\"id\": 4}{\"id\": 44}\n" + Lines(5, 6), 6, Ids(1, 6, 4), 1, 2},
      {"unparseable line", Lines(1, 2) + "{\"id\": 3, \"x\": }\n" + Lines(4, 5), 5, Ids(1, 5, 3), 1, 2},
      {"damaged first line", "{\"id\": \n" + Lines(2, 4), 4, Ids(2, 4), 1, 2},
      {"cut last line, small file", Lines(1, 2) + "{\"id\": 3, \"na", 3, Ids(1, 2), 1, 2},
      {"cut last line", Lines(1, 200) + "{\"id\": 201, \"na", 201, Ids(1, 200), 1, 2},
      {"160-line objects", LongObjects(250), 250, Ids(1, 250), 0, 0},
      {"two arrays one after another", "[{\"id\": 1}, {\"id\": 2}]\n[{\"id\": 3}]\n", 3, Ids(1, 3), 0, 0},
      {"array closed on its own line", "[{\"id\": 1}\n]\n", 1, "1", 0, 0},
      {"objects one after another, indented", "  {\"id\": 1,\n  \"a\": 2}\n  {\"id\": 2,\n  \"a\": 3}\n", 2, Ids(1, 2),
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("in.json", c.text);
    // Clearing the previous case's bad file keeps its records out of this case's count, which
    // matters most for cases that expect 0.
    std::filesystem::remove(Path("in_bad.txt"));
    // Recreating t removes the previous case's rows, so the ids check sees only this run's
    // inserts.
    Exec("db.sqlite", "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER)");
    WriteSession("s.jif",
                 {{"SourceFile", Path("in.json")}, {"SelectedColumnNames", "id"}, {"DestFields", "id*INTEGER**"}});
    // Removing the log leaves only this run's output in what is read back.
    std::filesystem::remove(Path("run.log"));
    const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
    const std::string log = ReadFile("run.log");
    EXPECT_EQ(exitCode, c.exitCode) << log;
    // No row of empty values stands in for a damaged record.
    EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY rowid"), c.ids);
    const std::string bad = ReadFile("in_bad.txt");
    EXPECT_EQ(BadFileRecords(bad), c.rejected) << bad;
    // c.records - c.rejected is what must reach the table: 201 - 1 = 200 for "cut last line".
    ExpectNothingLost(log, exitCode, c.records, c.records - c.rejected, bad);
  }
}

TEST_F(E2eTest, TextAfterAWholeDocumentFailsWithItsPlace) {
  WriteFile("in.json", "[{\"id\": 1},\n {\"id\": 2}]\nnot json\n");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  EXPECT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  const std::string log = ReadFile("run.log");
  EXPECT_NE(log.find(Path("in.json") + "\": text after the JSON document at line 3, column 1."), std::string::npos)
      << log;
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM t"), "0");
}

TEST_F(E2eTest, DiskFullKeepsWholeBatchesAndSaysWhereToGoOn) {
  // The records need about 5.3 MB; the database may not outgrow 2 MB (4000
  // blocks of 512 bytes) or 4 MB (of 1024 bytes, as some shells count).
  std::string text;
  const std::string pad(1000, 'x');
  for (int i = 1; i <= 5000; ++i) text += "{\"id\": " + std::to_string(i) + ", \"pad\": \"" + pad + "\"}\n";
  WriteFile("in.json", text);
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, pad TEXT)");
  WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**|pad*TEXT**"}});
  // ulimit -f 4000 caps the size of any file the process writes. trap '' XFSZ ignores SIGXFSZ, so
  // a write past the cap returns an error instead of killing the process, and the executable can
  // report the failure itself with status 1.
  const int exitCode = Shell("trap '' XFSZ; ulimit -f 4000; '" + std::string(FERROLUNE_EXE) +
                             "' session=s.jif sqlite_database=db.sqlite logfile=run.log");
  const std::string log = ReadFile("run.log");
  EXPECT_EQ(exitCode, 1) << log;
  const std::string rows = Query("db.sqlite", "SELECT count(*) FROM t");
  // Only whole batches: the failed one is neither in the table nor blamed
  // on a record.
  EXPECT_EQ(std::stol(rows) % 1000, 0) << rows;
  // At least one batch must fit under the cap before the disk counts as full.
  EXPECT_GE(std::stol(rows), 1000) << rows;
  EXPECT_FALSE(Exists("in_bad.txt"));
  const TRunCounts counts = ParseRunCounts(log);
  EXPECT_NE(counts.Line.find(". Failed: "), std::string::npos) << counts.Line;
  // The summary must give the row count as Skip Rows and the next record after it. For example,
  // 3000 rows must give "Skip Rows 3000 continues from record 3001".
  EXPECT_NE(counts.Line.find(" A re-run with Skip Rows " + rows + " continues from record " +
                             std::to_string(std::stol(rows) + 1) + "."),
            std::string::npos)
      << counts.Line;
  // All 5000 records are read and exactly the committed rows count as written. No bad-file text is
  // expected.
  ExpectNothingLost(log, exitCode, 5000, std::stol(rows), "");
}

TEST_F(E2eTest, BadFileOnAFullDiskFailsTheRun) {
  std::string text;
  const std::string pad(4000, 'y');
  // Each record is refused for its id, which the log names, while the bad
  // file takes the whole record: the bad file reaches the limit long
  // before the log does.
  for (int i = 1; i <= 100; ++i) text += "{\"id\": \"x" + std::to_string(i) + "\", \"pad\": \"" + pad + "\"}\n";
  WriteFile("in.json", text);
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, pad TEXT)");
  WriteSession("s.jif",
               {{"SourceFile", Path("in.json")}, {"ErrorsToAllow", "0"}, {"DestFields", "id*INTEGER**|pad*TEXT**"}});
  // The same trap as above, with a cap of 100 blocks: 100 records of about 4000 bytes each need
  // far more than that.
  const int exitCode = Shell("trap '' XFSZ; ulimit -f 100; '" + std::string(FERROLUNE_EXE) +
                             "' session=s.jif sqlite_database=db.sqlite logfile=run.log");
  const std::string log = ReadFile("run.log");
  EXPECT_EQ(exitCode, 1) << log;
  EXPECT_NE(log.find("Cannot write the rejected record to the bad file"), std::string::npos) << log;
  // No record is written. Whatever part of the bad file got onto disk is passed as the rejected
  // records.
  ExpectNothingLost(log, exitCode, 100, 0, ReadFile("in_bad.txt"));
}

TEST_F(E2eTest, HeldLockFailsOnceAndNoBatchIsHalfCounted) {
  // A 200 ms busy timeout keeps each wait for the other connection's lock short.
  WriteFile("home/.config/Ferrolune/config.ini", "[DBImport]\nBusyTimeout=200\n");
  WriteFile("in.json", Lines(1, 2500));
  struct Case {
    const char* name;
    const char* loadType;
    // A writer's lock stops the first insert; a reader's lock lets the
    // inserts through and stops the first COMMIT, after 1000 rows.
    const char* hold;
  };
  const Case cases[] = {{"write lock, Append", "0", "BEGIN IMMEDIATE"},
                        {"write lock, Replace", "1", "BEGIN IMMEDIATE"},
                        {"read lock, Append", "0", "BEGIN; SELECT count(*) FROM t"},
                        {"read lock, Replace", "1", "BEGIN; SELECT count(*) FROM t"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows -1 and -2 must survive every case. A failed Replace (LoadType 1) must not have
    // removed them, and a failed Append must not have added to them.
    Exec("db.sqlite", "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (-1), (-2)");
    WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"LoadType", c.loadType}, {"DestFields", "id*INTEGER**"}});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("db.sqlite").c_str(), &other), SQLITE_OK);
    // The other connection keeps its transaction open for the whole run. The ROLLBACK after the
    // run releases it before the checks.
    ASSERT_EQ(sqlite3_exec(other, c.hold, nullptr, nullptr, nullptr), SQLITE_OK);
    std::filesystem::remove(Path("run.log"));
    const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::string log = ReadFile("run.log");
    EXPECT_EQ(exitCode, 1) << log;
    EXPECT_NE(log.find("database is locked"), std::string::npos) << log;
    // The lock must be reported once as "database is locked", never as a write error charged to
    // rows.
    EXPECT_EQ(log.find("Write Data Error"), std::string::npos) << log;
    EXPECT_FALSE(Exists("in_bad.txt"));
    EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY rowid"), "-1\n-2");
    // 2500 read and 0 written, even in the read-lock cases, where 1000 rows were inserted before
    // the COMMIT failed.
    ExpectNothingLost(log, exitCode, 2500, 0, "");
  }
}

TEST_F(E2eTest, ReadOnlyDatabaseIsOneFailureNotEveryRow) {
  // Root ignores the owner_read limit, so the read-only state could not be set up.
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  WriteFile("in.json", Lines(1, 5));
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  // Only the owner's read bit remains, so the database can be read but every write is refused.
  std::filesystem::permissions(Path("db.sqlite"), std::filesystem::perms::owner_read);
  WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**"}});
  std::filesystem::remove(Path("run.log"));
  const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
  EXPECT_EQ(exitCode, 1) << ReadFile("run.log");
  EXPECT_FALSE(Exists("in_bad.txt"));
  // Five records are read and none written. No bad file is expected, because the failure belongs
  // to the database and not to a record.
  ExpectNothingLost(ReadFile("run.log"), exitCode, 5, 0, "");
}

TEST_F(E2eTest, ReplaceStoppedByTheErrorLimitKeepsTheOldRows) {
  // Three of the six values break CHECK (v >= 0), one more than ErrorsToAllow 2. The run stops and
  // the whole Replace rolls back, so the old rows 10, 20 and 30 stay.
  WriteFile("in.json", "[{\"v\": 1}, {\"v\": -1}, {\"v\": 2}, {\"v\": -2}, {\"v\": -3}, {\"v\": 3}]");
  Exec("db.sqlite", "CREATE TABLE t (v INTEGER CHECK (v >= 0)); INSERT INTO t VALUES (10), (20), (30)");
  WriteSession(
      "s.jif",
      {{"SourceFile", Path("in.json")}, {"LoadType", "1"}, {"ErrorsToAllow", "2"}, {"DestFields", "v*INTEGER**"}});
  std::filesystem::remove(Path("run.log"));
  const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
  const std::string log = ReadFile("run.log");
  EXPECT_EQ(exitCode, 2) << log;
  EXPECT_EQ(Query("db.sqlite", "SELECT v FROM t ORDER BY rowid"), "10\n20\n30");
  EXPECT_NE(log.find("Rolled back: the table keeps its 3 old rows. A re-run starts again from record 1."),
            std::string::npos)
      << log;
  // Written is 0 even though 1 and 2 were inserted before the rollback took them out again.
  ExpectNothingLost(log, exitCode, 6, 0, ReadFile("in_bad.txt"));
}

TEST_F(E2eTest, ColumnNamesWithSeparatorsLoad) {
  WriteFile("in.json", "[{\"a;b\": 1, \"c,d\": \"x\", \"e=f\": 2.5, \"g\\th\": \"y\"}]");
  // The names hold ; , = and a tab, and must pass unchanged through the DestFields value, whose
  // entries are joined by | and whose parts by *.
  Exec("db.sqlite", "CREATE TABLE t ([a;b] INTEGER, [c,d] TEXT, [e=f] REAL, [g\th] TEXT)");
  WriteSession("s.jif",
               {{"SourceFile", Path("in.json")}, {"DestFields", "a;b*INTEGER**|c,d*TEXT**|e=f*REAL**|g\th*TEXT**"}});
  std::filesystem::remove(Path("run.log"));
  const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
  EXPECT_EQ(exitCode, 0) << ReadFile("run.log");
  EXPECT_EQ(Query("db.sqlite", "SELECT * FROM t"), "1|x|2.5|y");
  ExpectNothingLost(ReadFile("run.log"), exitCode, 1, 1, "");
}

TEST_F(E2eTest, TheStringNullIsNotANull) {
  WriteFile(
      "in.json",
      R"([{"id": 1, "s": "null", "n": "N/A"}, {"id": 2, "s": null, "n": "n/a"}, {"id": -3, "s": "null", "n": null}])");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER CHECK (id > 0), s TEXT, n TEXT)");
  // The last part of n's entry, N/A, is matched exactly, so "N/A" becomes NULL and "n/a" stays
  // text. The record with id -3 breaks the CHECK and goes to the bad file.
  WriteSession("s.jif", {{"SourceFile", Path("in.json")}, {"DestFields", "id*INTEGER**|s*TEXT**|n*TEXT**N/A"}});
  std::filesystem::remove(Path("run.log"));
  const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
  EXPECT_EQ(exitCode, 2) << ReadFile("run.log");
  // NULLIF matches exactly; a JSON null is NULL by its kind.
  EXPECT_EQ(Query("db.sqlite", "SELECT id, quote(s), quote(n) FROM t ORDER BY id"), "1|'null'|NULL\n2|NULL|'n/a'");
  const std::string bad = ReadFile("in_bad.txt");
  // The rejected record is written as quoted CSV fields ending in CRLF: -3, the string "null",
  // then an empty field for the JSON null.
  EXPECT_NE(bad.find("\"-3\",\"null\",\r\n"), std::string::npos) << bad;
  ExpectNothingLost(ReadFile("run.log"), exitCode, 3, 2, bad);

  // The SQL file writes values as they are.
  WriteFile("in.json", R"([{"id": 1, "s": "a'&b", "n": null}, {"id": 2, "s": "null", "n": "N/A"}])");
  // In the SQL file the single quote in a'&b is doubled and the string "null" stays quoted. "N/A",
  // matched as above, becomes null just as a JSON null does.
  WriteSession("s.jif", {{"SourceFile", Path("in.json")},
                         {"SaveToSql", "1"},
                         {"SaveToSqlFile", Path("out.sql")},
                         {"DestFields", "id*INTEGER**|s*TEXT**|n*TEXT**N/A"}});
  EXPECT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 0) << ReadFile("run.log");
  const std::string sql = ReadFile("out.sql");
  EXPECT_NE(sql.find("values (1,'a''&b',null)"), std::string::npos) << sql;
  EXPECT_NE(sql.find("values (2,'null',null)"), std::string::npos) << sql;
}

TEST_F(E2eTest, OnlyFullyWrittenFilesMoveToDone) {
  WriteFile("in/a.json", Lines(1, 3));
  WriteFile("in/b.json", Lines(4, 5) + "{\"id\": 6 oops}\n" + Lines(7, 8));
  WriteFile("in/c.json", Lines(9, 10));
  std::filesystem::create_directories(Path("done"));
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  WriteFolderSession("*.json", {{"MoveFiles", "1"}, {"MoveToFolder", Path("done")}});
  std::filesystem::remove(Path("run.log"));
  const int exitCode = Run({"session=s.jin", "sqlite_database=db.sqlite", "logfile=run.log"});
  const std::string log = ReadFile("run.log");
  EXPECT_EQ(exitCode, 2) << log;
  EXPECT_TRUE(Exists("done/a.json"));
  EXPECT_TRUE(Exists("done/c.json"));
  EXPECT_TRUE(Exists("in/b.json"));
  EXPECT_FALSE(Exists("done/b.json"));
  // Ten records across the three files, 9 of them loaded.
  ExpectNothingLost(log, exitCode, 10, 9, ReadFile("in/b_bad.txt"));
}

TEST_F(E2eTest, FolderReplaceWithAFailedFileKeepsTheOldRows) {
  WriteFile("in/a.json", Lines(1, 3));
  WriteFile("in/b.json", "[{\"id\": 4}, oops");
  WriteFile("in/c.json", Lines(5, 6));
  std::filesystem::create_directories(Path("done"));
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (-1)");
  // Replace over a folder: b.json's unclosed array fails the whole run with status 1. Only the old
  // row -1 remains, and no file moves to done.
  WriteFolderSession("*.json", {{"MoveFiles", "1"}, {"LoadType", "1"}, {"MoveToFolder", Path("done")}});
  const int exitCode = Run({"session=s.jin", "sqlite_database=db.sqlite", "logfile=run.log"});
  const std::string log = ReadFile("run.log");
  EXPECT_EQ(exitCode, 1) << log;
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t"), "-1");
  EXPECT_TRUE(std::filesystem::is_empty(Path("done")));
  // b.json never started; the other files' records are all accounted for.
  const TRunCounts counts = ParseRunCounts(log);
  // Five records is a.json's 3 plus c.json's 2. None are written, and all 5 count as not loaded.
  EXPECT_EQ(counts.Read, 5) << log;
  EXPECT_EQ(counts.Written, 0) << log;
  EXPECT_EQ(counts.NotLoaded, 5) << log;
}
