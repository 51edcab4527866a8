// The one-command import (source=...) through the real executable.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../json/CompressTestSupport.h"
#include "../json/DownloadTestServer.h"
#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {

// The three records every layout below is built from; record 2 has an integer price and record 3 a
// null one, so kRows can only match if the price column is still typed REAL (20 comes back as
// 20.0) and the null survives as NULL.
const char* kQuickRecords[] = {R"({"id": 1, "name": "one", "price": 1.5, "day": "2024-03-05"})",
                          R"({"id": 2, "name": "two", "price": 20, "day": "2024-03-06"})",
                          R"({"id": 3, "name": "three", "price": null, "day": "2024-03-07"})"};

// Each record on its own line, each line ending in "\n", the last one included.
std::string QuickJsonLines() {
  std::string text;
  for (const char* r : kQuickRecords) text += std::string(r) + "\n";
  return text;
}
// The same records as one JSON array, split over lines with ",\n" between elements and the
// brackets on lines of their own.
std::string QuickArrayDocument() {
  return std::string("[\n") + kQuickRecords[0] + ",\n" + kQuickRecords[1] + ",\n" + kQuickRecords[2] + "\n]\n";
}
// The array becomes the value of a "data" key, so TableNameComesFromTheSource expects a table
// named data from this layout.
std::string QuickWrappedDocument() { return "{\"data\": " + QuickArrayDocument() + "}"; }
// Spreads each object over several lines: "{" becomes "{\n  ", the final "}" becomes "\n}", and
// every ", " between fields becomes ",\n  ", so each field sits on its own indented line. This
// only works because no value in kQuickRecords holds ", ".
std::string QuickMultiLineObjects() {
  std::string text;
  for (const char* r : kQuickRecords) {
    std::string pretty = r;
    pretty.replace(0, 1, "{\n  ");
    pretty.replace(pretty.size() - 1, 1, "\n}");
    // p is not moved past the replacement, yet the loop still ends: the new text at p is ",\n",
    // which no longer matches ", ", so find moves on to the next separator.
    for (size_t p = 0; (p = pretty.find(", ", p)) != std::string::npos;) pretty.replace(p, 2, ",\n  ");
    text += pretty + "\n";
  }
  return text;
}

// Rows() output for the three records as id|name|price|day in id order; price shows 20.0 because a
// REAL column stores the integer 20.
const char kRows[] = "1|one|1.5|2024-03-05\n2|two|20.0|2024-03-06\n3|three|NULL|2024-03-07";

// Each helper runs the executable through the fixture's Shell and reads its files from the test
// folder, so a test sees err.txt, run.log and db.sqlite by their bare names.
class QuickImportTest : public E2eTest {
 protected:
  // Runs ferrolune with the arguments; standard error lands in err.txt.
  int Quick(const std::string& args, const std::string& input = "") const {
    // The executable path is single-quoted so a path with spaces stays one word for the shell;
    // args are pasted unquoted, so a caller quotes any argument that holds a space.
    std::string line = std::string("'") + FERROLUNE_EXE + "' " + args + " 2> err.txt";
    // Piping through cat makes the file the program's standard input, which is how the source=-
    // tests feed it.
    if (!input.empty()) line = "cat '" + input + "' | " + line;
    return Shell(line);
  }
  // As Quick, with a fresh job log in run.log, whose counts must add up.
  int QuickChecked(const std::string& args, long records, long written, const std::string& badFile = "") const {
    // Removing run.log first means the log read below can only have been written by this run.
    std::filesystem::remove(dir_ / "run.log");
    const int status = Quick(args + " logfile=run.log");
    // The bad file is read only when the caller names one; otherwise an empty text is passed as
    // its contents.
    ExpectNothingLost(ReadFile("run.log"), status, records, written, badFile.empty() ? "" : ReadFile(badFile));
    return status;
  }
  std::string Err() const { return ReadFile("err.txt"); }
  // Only these four columns are selected, in id order, so the result can be compared with kRows
  // whatever the table's extra columns or insertion order.
  std::string Rows(const std::string& table = "t") const {
    return Query("db.sqlite", "SELECT id, name, price, day FROM " + table + " ORDER BY id");
  }
};

}  // namespace

// Each layout goes into a table that was dropped just before, so every pass has to create t itself
// and report that it did.
TEST_F(QuickImportTest, EveryLayoutIntoANewTable) {
  const std::pair<const char*, std::string> layouts[] = {{"doc.json", QuickArrayDocument()},
                                                         {"lines.jsonl", QuickJsonLines()},
                                                         {"multi.json", QuickMultiLineObjects()},
                                                         {"wrapped.json", QuickWrappedDocument()}};
  for (const auto& [file, text] : layouts) {
    SCOPED_TRACE(file);
    WriteFile(file, text);
    // Without the drop, the second layout would find t already there and the "create table [t]"
    // check would fail.
    Exec("db.sqlite", "DROP TABLE IF EXISTS t");
    // The option names are written in capitals here (SQLITE_DATABASE, Table), and the run is
    // expected to take them like their lower-case forms.
    ASSERT_EQ(QuickChecked(std::string("source=") + file + " SQLITE_DATABASE=db.sqlite Table=t", 3, 3), 0) << Err();
    EXPECT_EQ(Rows(), kRows);
    // For record 1 (price 1.5) the created columns must store id as integer and price as real, not
    // text.
    EXPECT_EQ(Query("db.sqlite", "SELECT typeof(id), typeof(price) FROM t WHERE id = 1"), "integer|real");
    EXPECT_NE(Err().find("create table [t]"), std::string::npos) << Err();
    EXPECT_NE(Err().find("3 records read, 3 rows written to t, 0 rejected"), std::string::npos) << Err();
  }
}

// With no table= the name comes from the source: "My Orders.jsonl" gives My_Orders (extension
// dropped, space turned into "_"), and a document wrapped in {"data": [...]} gives data.
TEST_F(QuickImportTest, TableNameComesFromTheSource) {
  WriteFile("My Orders.jsonl", QuickJsonLines());
  WriteFile("wrapped.json", QuickWrappedDocument());
  // The whole option is single-quoted so the shell passes the space in the file name as part of
  // one argument.
  ASSERT_EQ(Quick("'source=My Orders.jsonl' sqlite_database=db.sqlite"), 0) << Err();
  ASSERT_EQ(Quick("source=wrapped.json sqlite_database=db.sqlite"), 0) << Err();
  EXPECT_EQ(Rows("My_Orders"), kRows);
  EXPECT_EQ(Rows("data"), kRows);
}

// Column types are decided from all 600 records, not from the first few: one REAL value at record
// 21, a 21-digit number at record 7, zero-led zip codes and a field that first appears at record
// 500 each change the table built.
TEST_F(QuickImportTest, TypesComeFromEveryRecord) {
  std::string text;
  for (int i = 1; i <= 600; ++i) {
    // n equals the id except at record 21, where it is 2.5; that single value has to turn the
    // column into REAL.
    text += "{\"id\": " + std::to_string(i) + ", \"n\": " + (i == 21 ? std::string("2.5") : std::to_string(i));
    // Digits that INTEGER or REAL would not keep.
    text += ", \"zip\": \"0" + std::to_string(i) + "\", \"big\": " + (i == 7 ? "123456789012345678901" : "1");
    // late appears only in records 500 to 600, 101 records, so earlier records must leave it
    // empty.
    if (i >= 500) text += ", \"late\": \"x" + std::to_string(i) + "\"";
    text += "}\n";
  }
  WriteFile("late.jsonl", text);
  ASSERT_EQ(Quick("source=late.jsonl sqlite_database=db.sqlite"), 0) << Err();
  // Columns keep the order their keys first appear in; big is TEXT because 123456789012345678901
  // does not fit a 64-bit integer, and zip is TEXT because "07" would lose its zero as a number.
  EXPECT_EQ(Query("db.sqlite", "SELECT name, type FROM pragma_table_info('late') ORDER BY cid"),
            "id|INTEGER\nn|REAL\nzip|TEXT\nbig|TEXT\nlate|TEXT");
  EXPECT_EQ(Query("db.sqlite", "SELECT zip, big FROM late WHERE id = 7"), "07|123456789012345678901");
  // sum(n) is 1+...+600 = 180300, minus 21 plus 2.5, giving 180281.5; the other two values show
  // late is filled exactly for ids 500..600, the smallest being x500.
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*), sum(n), count(NULLIF(late, '')), min(NULLIF(late, '')) FROM late"),
            "600|180281.5|101|x500");
}

// Each gzip or zstd file must load the same three rows as the plain one; "nameless" has no
// extension at all, so it has to be recognised as gzip from its bytes.
TEST_F(QuickImportTest, CompressedFilesEqualTheirPlainVersion) {
  const std::pair<const char*, std::string> files[] = {{"plain.jsonl", QuickJsonLines()},
                                                       {"lines.jsonl.gz", Gzip(QuickJsonLines())},
                                                       {"lines.jsonl.zst", Zstd(QuickJsonLines())},
                                                       {"doc.json.gz", Gzip(QuickArrayDocument())},
                                                       {"multi.zst", Zstd(QuickMultiLineObjects())},
                                                       {"nameless", Gzip(QuickJsonLines())}};
  for (const auto& [file, bytes] : files) {
    SCOPED_TRACE(file);
    WriteFile(file, bytes);
    Exec("db.sqlite", "DROP TABLE IF EXISTS t");
    ASSERT_EQ(Quick(std::string("source=") + file + " sqlite_database=db.sqlite table=t"), 0) << Err();
    EXPECT_EQ(Rows(), kRows);
  }
  // The default table name drops the compression's extension.
  ASSERT_EQ(Quick("source=lines.jsonl.gz sqlite_database=db.sqlite"), 0) << Err();
  EXPECT_EQ(Rows("lines"), kRows);
}

// 60000 records of about 120 bytes each, loaded once plain into a and once gzipped into b; b must
// hold all 60000 rows and the EXCEPT must find no row of a that is missing from b.
TEST_F(QuickImportTest, LargeCompressedFileCrossesBlocks) {
  std::string text;
  for (int i = 0; i < 60000; ++i)
    text += "{\"id\": " + std::to_string(i) + ", \"pad\": \"" + std::string(100, 'a' + i % 26) + "\"}\n";
  WriteFile("big.jsonl", text);
  WriteFile("big.jsonl.gz", Gzip(text));
  ASSERT_EQ(Quick("source=big.jsonl sqlite_database=db.sqlite table=a"), 0) << Err();
  ASSERT_EQ(Quick("source=big.jsonl.gz sqlite_database=db.sqlite table=b"), 0) << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM b"), "60000");
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM (SELECT * FROM a EXCEPT SELECT * FROM b)"), "0");
}

TEST_F(QuickImportTest, DamagedCompressedFileFails) {
  std::string gz = Gzip(QuickJsonLines());
  // Only the first half of the gzip stream is kept, so decompression breaks off mid-stream; the
  // run must fail with status 1 and name the file.
  WriteFile("cut.jsonl.gz", gz.substr(0, gz.size() / 2));
  EXPECT_EQ(Quick("source=cut.jsonl.gz sqlite_database=db.sqlite table=t"), 1);
  EXPECT_NE(Err().find("cut.jsonl.gz"), std::string::npos) << Err();
}

// source=- reads standard input, here gzip bytes with no name to go by; an empty input fails with
// status 1 instead of creating an empty table.
TEST_F(QuickImportTest, StandardInput) {
  WriteFile("in.gz", Gzip(QuickJsonLines()));
  ASSERT_EQ(Quick("source=- sqlite_database=db.sqlite table=t", "in.gz"), 0) << Err();
  EXPECT_EQ(Rows(), kRows);
  WriteFile("empty", "");
  EXPECT_EQ(Quick("source=- sqlite_database=db.sqlite table=t", "empty"), 1);
  EXPECT_NE(Err().find("standard input is empty"), std::string::npos) << Err();
}

// A folder source loads its .json, .jsonl and .jsonl.gz files into one table named after the
// folder; notes.txt is not counted, since the checked run expects exactly 3 records read and 3
// written.
TEST_F(QuickImportTest, FolderOfFilesIntoOneTable) {
  std::filesystem::create_directory(dir_ / "batch");
  WriteFile("batch/a.json", std::string("[") + kQuickRecords[0] + "]");
  WriteFile("batch/b.jsonl", std::string(kQuickRecords[1]) + "\n");
  WriteFile("batch/c.jsonl.gz", Gzip(std::string(kQuickRecords[2]) + "\n"));
  WriteFile("batch/notes.txt", "not json");
  ASSERT_EQ(QuickChecked("source=batch sqlite_database=db.sqlite save_session=b.jin", 3, 3), 0) << Err();
  EXPECT_EQ(Rows("batch"), kRows);
  // The table is emptied so that the replay through the saved folder session has to put the three
  // rows back on its own.
  Exec("db.sqlite", "DELETE FROM batch");
  ASSERT_EQ(Run({"session=b.jin", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Rows("batch"), kRows);
}

TEST_F(QuickImportTest, Url) {
  const std::string body = QuickJsonLines();
  // The handler gzips the body only for the .gz path and closes after each answer; RequestCount
  // lets the test see how many downloads happened.
  TTestHttpServer server([&](TTestHttpServer&, int fd, const std::string& path) {
    const std::string data = path == "/data.jsonl.gz" ? Gzip(body) : body;
    TTestHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(data.size()) +
                                  "\r\nConnection: close\r\n\r\n" + data);
  });
  ASSERT_EQ(Quick("source=" + server.Url("/data.jsonl.gz") + " sqlite_database=db.sqlite save_session=u.jif"), 0)
      << Err();
  // The table name data comes from the URL's file name with .jsonl.gz dropped.
  EXPECT_EQ(Rows("data"), kRows);
  // The saved session fetches the address again.
  Exec("db.sqlite", "DELETE FROM data");
  const int requests = server.RequestCount();
  ASSERT_EQ(Run({"session=u.jif", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Rows("data"), kRows);
  // Exactly one more request: the saved session downloads the address again instead of reusing the
  // first copy.
  EXPECT_EQ(server.RequestCount(), requests + 1);
}

// Into an existing table, source keys are matched to columns by name: ID to id, "Order.No" to
// order_no, and with sublevel=2 the nested addr.city to addr_city; extra has no column and is
// reported, kept gets its DEFAULT, and table=T finds t.
TEST_F(QuickImportTest, ExistingTableMapsColumnsByName) {
  WriteFile("in.json", R"([{"ID": 1, "Order.No": "a", "addr": {"city": "Oslo"}, "extra": 5}])");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, order_no TEXT, addr_city TEXT, kept TEXT DEFAULT 'd')");
  ASSERT_EQ(Quick("source=in.json sqlite_database=db.sqlite table=T sublevel=2"), 0) << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT * FROM t"), "1|a|Oslo|d");
  EXPECT_NE(Err().find("left out: extra"), std::string::npos) << Err();
  EXPECT_EQ(Err().find("create table"), std::string::npos) << Err();
}

// Running the same upsert twice must leave the rows unchanged, both into t with its own primary
// key and into fresh, which the first run creates; update_key=ID in capitals still names id.
TEST_F(QuickImportTest, UpsertTwiceGivesTheSameTable) {
  WriteFile("in.jsonl", QuickJsonLines());
  // Into an existing table, and into one the first run creates with the key as primary key.
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, price REAL, day DATE)");
  for (const char* table : {"t", "fresh"}) {
    SCOPED_TRACE(table);
    for (int run = 0; run < 2; ++run) {
      ASSERT_EQ(
          Quick(std::string("source=in.jsonl sqlite_database=db.sqlite load_type=UPSERT update_key=ID table=") + table),
          0)
          << Err();
      EXPECT_EQ(Rows(table), kRows);
    }
  }
  // An update key that is not an imported column fails with status 1 before anything is created:
  // the table other must not exist afterwards.
  EXPECT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite load_type=update update_key=nope table=other"), 1);
  EXPECT_NE(Err().find("Option update_key: \"nope\" is not one of the imported columns (id, name, price, day)."),
            std::string::npos)
      << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'other'"), "0");
}

// A dry run only reports; the database file is compared byte for byte with a snapshot to prove
// nothing was written.
TEST_F(QuickImportTest, DryRunWritesNothing) {
  WriteFile("in.jsonl", QuickJsonLines());
  Exec("db.sqlite",
       "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, price REAL, day DATE);"
       "INSERT INTO t VALUES (1, 'old', 0, NULL)");
  // The whole file is kept, so any change to a page, the schema or the header would show.
  const std::string before = ReadFile("db.sqlite");
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=t load_type=upsert update_key=id dry_run=1"), 0)
      << Err();
  // Upsert keyed on id against the existing row 1: record 1 would update it and records 2 and 3
  // would be inserted.
  EXPECT_NE(Err().find("dry run: 3 records read, 2 would be inserted, 1 updated, 0 rejected"), std::string::npos)
      << Err();
  EXPECT_EQ(ReadFile("db.sqlite"), before);
  // Rejected records are reported, and their bad file is not left beside the source.
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=t dry_run=1"), 2) << Err();
  EXPECT_NE(Err().find("dry run: 3 records read, 2 would be inserted, 0 updated, 1 rejected (bad file: "),
            std::string::npos)
      << Err();
  EXPECT_FALSE(Exists("in_bad.txt"));
  EXPECT_EQ(ReadFile("db.sqlite"), before);
  // A table that would be created is not.
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=fresh dry_run=1"), 0) << Err();
  EXPECT_NE(Err().find("would create table"), std::string::npos) << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM sqlite_master WHERE name = 'fresh'"), "0");
}

// The session saved by a one-command import must rebuild the same rows once the table is emptied.
TEST_F(QuickImportTest, SavedSessionReplaysTheSameTable) {
  WriteFile("in.jsonl", QuickJsonLines());
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=t save_session=s.jif"), 0) << Err();
  const std::string first = Rows();
  Exec("db.sqlite", "DELETE FROM t");
  ASSERT_EQ(Run({"session=s.jif", "logfile=run.log"}), 0) << ReadFile("run.log");
  EXPECT_EQ(Rows(), first);
  EXPECT_EQ(first, kRows);
}

// The id "x" fails the CHECK on typeof(id), so 4 records read give 3 rows written, 1 rejected, and
// status 2 for a partly loaded run.
TEST_F(QuickImportTest, RejectedRowsAreCountedAndExitIsPartly) {
  WriteFile("in.jsonl", QuickJsonLines() + "{\"id\": \"x\", \"name\": \"bad\"}\n");
  Exec("db.sqlite",
       "CREATE TABLE t (id INTEGER NOT NULL CHECK (typeof(id) = 'integer'), name TEXT, price REAL, day DATE)");
  EXPECT_EQ(QuickChecked("source=in.jsonl sqlite_database=db.sqlite table=t", 4, 3, "in_bad.txt"), 2) << Err();
  EXPECT_NE(Err().find("4 records read, 3 rows written to t, 1 rejected (bad file: "), std::string::npos) << Err();
  EXPECT_EQ(Rows(), kRows);
}

// Each bad option must fail with status 1 and a message naming the option, and where the message
// gives them, the allowed values.
TEST_F(QuickImportTest, BadOptionsNameTheOptionAndTheAllowedValues) {
  WriteFile("in.jsonl", QuickJsonLines());
  struct Case {
    const char* args;
    const char* message;
  };
  // The session=s.jif case fails on combining session= with source=, so s.jif does not need to
  // exist.
  const Case cases[] = {
      {"load_type=merge", "Option load_type: \"merge\" is not allowed; allowed values: append|replace|update|upsert."},
      {"array_data=all", "Option array_data: \"all\" is not allowed; allowed values: use_first|flat|child."},
      {"sublevel=0", "Option sublevel: \"0\" is not allowed; allowed values: a whole number from 1 to 10."},
      {"errors_to_allow=-1", "Option errors_to_allow: \"-1\" is not allowed"},
      {"dry_run=yes", "Option dry_run: \"yes\" is not allowed; allowed values: 0|1."},
      {"load_type=upsert", "Option update_key: load_type=upsert needs the key column(s)"},
      {"save_session=x.ini", "Option save_session: \"x.ini\" is not allowed"},
      {"date_format=day", "Option date_format: \"day\" is not allowed"},
      {"session=s.jif", "Option source: cannot be combined with session=."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Quick(std::string("source=in.jsonl sqlite_database=db.sqlite ") + c.args), 1);
    EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
  }
  // A source that is neither a file, a folder nor an http(s) URL is refused with status 1.
  EXPECT_EQ(Quick("source=missing.json sqlite_database=db.sqlite"), 1);
  EXPECT_NE(Err().find("Option source: \"missing.json\" is not a file, a folder or an http(s) URL."),
            std::string::npos);
  // Without sqlite_database the run fails with status 1 and names that option.
  EXPECT_EQ(Quick("source=in.jsonl"), 1);
  EXPECT_NE(Err().find("Option sqlite_database"), std::string::npos);
}

// Progress is drawn only when standard error is a terminal: the run under forkpty must show a
// records/s line, while the run whose standard error goes to a file must show neither "records/s"
// nor any "\r".
TEST_F(QuickImportTest, ProgressOnATerminalOnly) {
  std::string text;
  for (int i = 0; i < 40000; ++i)
    text += "{\"id\": " + std::to_string(i) + ", \"s\": \"" + std::string(40, 'x') + "\"}\n";
  WriteFile("in.jsonl", text);
  // On a terminal: a progress line redrawn with "\r", then the summary.
  int master = -1;
  // forkpty makes a pseudo-terminal the child's controlling terminal and standard streams; the
  // parent reads all of the child's output from master.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child leaves with _exit(127) on any failure, so the forked copy of the test process
    // never goes back into the test runner.
    if (chdir(dir_.c_str()) != 0) _exit(127);
    // HOME is pointed into the test folder so the child reads no configuration from the real home.
    setenv("HOME", (dir_ / "home").c_str(), 1);
    execl(FERROLUNE_EXE, FERROLUNE_EXE, "source=in.jsonl", "sqlite_database=db.sqlite", "table=a",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  char buf[4096];
  // Reading stops when read returns 0 or fails, which happens once the child has exited and the
  // terminal's other side is closed.
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) screen.append(buf, static_cast<size_t>(n));
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_EQ(WEXITSTATUS(status), 0) << screen;
  EXPECT_NE(screen.find(" records/s"), std::string::npos) << screen;
  EXPECT_NE(screen.find("40000 records read, 40000 rows written to a, 0 rejected"), std::string::npos) << screen;
  // Elsewhere: only the summary (and the table it made).
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=b"), 0);
  EXPECT_EQ(Err().find('\r'), std::string::npos) << Err();
  EXPECT_EQ(Err().find("records/s"), std::string::npos) << Err();
}

// skip_rows=1 convert_rows=1 loads only record 2; a second run with skip_rows=2 appends record 3
// to the same table, giving 2 and 3.
TEST_F(QuickImportTest, SkipAndConvertRows) {
  WriteFile("in.jsonl", QuickJsonLines());
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=t skip_rows=1 convert_rows=1"), 0) << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t"), "2");
  ASSERT_EQ(Quick("source=in.jsonl sqlite_database=db.sqlite table=t skip_rows=2"), 0) << Err();
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "2\n3");
}
