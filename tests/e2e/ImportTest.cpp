// Imports JSON files into SQLite tables through the real executable.
#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {
// An integer, a decimal, a whole number bound for a REAL column and a null; every layout below is
// built from these three records, so all must give the same rows.
const char* kThreeRecords[] = {R"({"id": 1, "name": "one", "price": 1.5})", R"({"id": 2, "name": "two", "price": 20})",
                               R"({"id": 3, "name": "three", "price": null})"};

std::string ArrayDocument() {
  return std::string("[\n") + kThreeRecords[0] + ",\n" + kThreeRecords[1] + ",\n" + kThreeRecords[2] + "\n]\n";
}
// JSON Lines with an empty line between the first and second record; the test still expects
// exactly three records read and written.
std::string JsonLines() {
  return std::string(kThreeRecords[0]) + "\n\n" + kThreeRecords[1] + "\n" + kThreeRecords[2] + "\n";
}
// One object after another, each opening and closing on a line of its own.
std::string MultiLineObjects() {
  std::string text;
  for (const char* record : kThreeRecords) {
    std::string pretty = record;
    // Turns {"id": 1, ...} into "{\n  "id": 1,\n  ...\n}": the braces move onto lines of their own
    // and each ", " becomes a line break with indent; no value holds ", ", so only field
    // separators are split.
    pretty.replace(0, 1, "{\n  ");
    pretty.replace(pretty.size() - 1, 1, "\n}");
    for (size_t p = 0; (p = pretty.find(", ", p)) != std::string::npos;) pretty.replace(p, 2, ",\n  ");
    text += pretty + "\n";
  }
  return text;
}
}  // namespace

TEST_F(E2eTest, EveryLayoutLandsTheSameRows) {
  const std::pair<const char*, std::string> layouts[] = {
      {"doc.json", ArrayDocument()}, {"lines.json", JsonLines()}, {"multi.json", MultiLineObjects()}};
  for (const auto& [file, text] : layouts) {
    SCOPED_TRACE(file);
    WriteFile(file, text);
    // The table is recreated for every layout so rows of an earlier layout are not counted again.
    Exec("db.sqlite", "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER, name TEXT, price REAL)");
    WriteSession("s.jif", {{"SourceFile", Path(file)}, {"DestFields", "id*INTEGER**|name*TEXT**|price*REAL**"}});
    // The log is removed first so ParseRunCounts reads only this run's account.
    std::filesystem::remove(Path("run.log"));
    const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
    EXPECT_EQ(exitCode, 0) << ReadFile("run.log");
    // price 20 comes back as 20.0 from the REAL column, and the JSON null as NULL.
    EXPECT_EQ(Query("db.sqlite", "SELECT id, typeof(id), name, price FROM t ORDER BY id"),
              "1|integer|one|1.5\n2|integer|two|20.0\n3|integer|three|NULL");
    ExpectNothingLost(ReadFile("run.log"), exitCode, 3, 3, "");
  }
}

TEST_F(E2eTest, LoadTypes) {
  struct Case {
    const char* loadType;
    const char* source;
    const char* expected;
    int exitCode;
    long written;
    const char* summary;
  };
  // Table t starts each case with ids 1 and 2, whose extra column the import never maps. An empty
  // summary is found in any log, so those cases check no summary line; exit status 2 goes with
  // each case that leaves a record unwritten.
  const Case cases[] = {
      {"0", R"([{"id":3,"name":"three"},{"id":4,"name":"four"}])", "1|old|keep\n2|two|keep2\n3|three|NULL\n4|four|NULL",
       0, 2, ""},
      // Append of an existing key: the row is rejected, the others land.
      {"0", R"([{"id":1,"name":"new"},{"id":3,"name":"three"}])", "1|old|keep\n2|two|keep2\n3|three|NULL", 2, 1, ""},
      {"1", R"([{"id":1,"name":"new"},{"id":3,"name":"three"}])", "1|new|NULL\n3|three|NULL", 0, 2, ""},
      // A key that matches no row changes nothing: not loaded, and said so.
      {"2", R"([{"id":1,"name":"new"},{"id":3,"name":"three"}])", "1|new|keep\n2|two|keep2", 2, 1,
       "Update: 1 rows updated, 1 records matched no row."},
      {"2", R"([{"id":1,"name":"new"},{"id":2,"name":"deux"}])", "1|new|keep\n2|deux|keep2", 0, 2,
       "Update: 2 rows updated, 0 records matched no row."},
      // Upsert keeps the columns the import does not map.
      {"3", R"([{"id":1,"name":"new"},{"id":3,"name":"three"}])", "1|new|keep\n2|two|keep2\n3|three|NULL", 0, 2,
       "Upsert: 1 rows inserted, 1 rows updated."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LoadType=") + c.loadType + " " + c.source);
    WriteFile("in.json", c.source);
    // PRIMARY KEY on id makes appending an existing id fail, which is what sends a record to the
    // bad file.
    Exec("db.sqlite",
         "DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, extra TEXT);"
         "INSERT INTO t VALUES (1, 'old', 'keep'), (2, 'two', 'keep2');");
    WriteSession("s.jif", {{"SourceFile", Path("in.json")},
                           {"LoadType", c.loadType},
                           {"UpdateKey", "id"},
                           {"DestFields", "id*INTEGER**|name*TEXT**"}});
    std::filesystem::remove(Path("run.log"));
    const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
    const std::string log = ReadFile("run.log");
    EXPECT_EQ(exitCode, c.exitCode) << log;
    EXPECT_EQ(Query("db.sqlite", "SELECT id, name, extra FROM t ORDER BY id"), c.expected);
    EXPECT_NE(log.find(c.summary), std::string::npos) << log;
    // Two source records per case; a case without rejections writes no bad file, which reads as
    // empty and counts as zero rejected.
    ExpectNothingLost(log, exitCode, 2, c.written, ReadFile("in_bad.txt"));
    // Removed so rejections of one case are not counted against the next.
    std::filesystem::remove(Path("in_bad.txt"));
  }
}

TEST_F(E2eTest, ReplaceTwiceGivesTheSameTable) {
  WriteFile("in.json", ArrayDocument());
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, name TEXT, price REAL)");
  WriteSession(
      "s.jif",
      {{"SourceFile", Path("in.json")}, {"LoadType", "1"}, {"DestFields", "id*INTEGER**|name*TEXT**|price*REAL**"}});
  ASSERT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 0);
  ExpectNothingLost(ReadFile("run.log"), 0, 3, 3, "");
  // Compared by rowid, so the second replace must rebuild the same rows in the same order rather
  // than add three more.
  const std::string first = Query("db.sqlite", "SELECT * FROM t ORDER BY rowid");
  ASSERT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run2.log"}), 0);
  ExpectNothingLost(ReadFile("run2.log"), 0, 3, 3, "");
  EXPECT_EQ(Query("db.sqlite", "SELECT * FROM t ORDER BY rowid"), first);
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM t"), "3");
}

TEST_F(E2eTest, DataItemSublevelRecordOnAndArrayModes) {
  const char* nested =
      R"({"data":[{"id":1,"tags":["x","y"],"addr":{"city":"Oslo"}},{"id":2,"tags":["z"],"addr":{"city":"Rome"}}]})";
  // Later records hold more record-on elements than the first: all must land.
  const char* orders =
      R"({"orders":[{"no":1,"lines":[{"sku":"a"},{"sku":"b"}]},{"no":2,"lines":[{"sku":"c"},{"sku":"d"},{"sku":"e"}]}]})";
  struct Case {
    const char* name;
    const char* json;
    std::map<std::string, std::string> keys;
    int columns;
    const char* expected;
  };
  // Sublevel 1 keeps the tags array and addr object as JSON text; Sublevel 2 takes the first tag
  // by default or spreads tags over columns with Flat Array Items, leaving NULL where a record has
  // fewer; RecordOn lines gives one row per line, repeating the order number.
  const Case cases[] = {
      {"sublevel 1",
       nested,
       {{"DataItem", "{}|data"}, {"Sublevel", "1"}},
       3,
       "1|[\"x\",\"y\"]|{\"city\":\"Oslo\"}\n2|[\"z\"]|{\"city\":\"Rome\"}"},
      {"first item", nested, {{"DataItem", "{}|data"}, {"Sublevel", "2"}}, 3, "1|x|Oslo\n2|z|Rome"},
      {"flat items",
       nested,
       {{"DataItem", "{}|data"}, {"Sublevel", "2"}, {"ArrayDataMode", "Flat Array Items"}},
       4,
       "1|x|y|Oslo\n2|z|NULL|Rome"},  // an item the record lacks is no value
      {"record on",
       orders,
       {{"DataItem", "{}|orders"}, {"Sublevel", "3"}, {"RecordOn", "lines"}},
       2,
       "1|a\n1|b\n2|c\n2|d\n2|e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("in.json", c.json);
    std::string create = "DROP TABLE IF EXISTS t; CREATE TABLE t (", fields, select;
    // Builds matching table columns c0 to c(columns-1), the DestFields text and the select list,
    // all TEXT, so each case needs only its column count.
    for (int i = 0; i < c.columns; ++i) {
      const std::string col = "c" + std::to_string(i);
      create += (i ? ", " : "") + col + " TEXT";
      fields += (i ? "|" : "") + col + "*TEXT**";
      select += (i ? ", " : "") + col;
    }
    Exec("db.sqlite", create + ")");
    std::map<std::string, std::string> keys = c.keys;
    keys["SourceFile"] = Path("in.json");
    keys["DestFields"] = fields;
    WriteSession("s.jif", keys);
    std::filesystem::remove(Path("run.log"));
    const int exitCode = Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"});
    EXPECT_EQ(exitCode, 0) << ReadFile("run.log");
    EXPECT_EQ(Query("db.sqlite", "SELECT " + select + " FROM t ORDER BY rowid"), c.expected);
    const long rows = std::stol(Query("db.sqlite", "SELECT count(*) FROM t"));
    // Record-on cases write more rows than there are source objects, so the table's row count is
    // passed both as the records and as the rows written.
    ExpectNothingLost(ReadFile("run.log"), exitCode, rows, rows, "");
  }
}

TEST_F(E2eTest, DatesAndNumbersLandInTypedColumns) {
  WriteFile("in.json",
            R"([
  {"id": 9007199254740993, "when": "03/05/2024", "at": "2024-03-05 14:07:09", "amount": 12.50, "ok": true, "flag": "no"},
  {"id": 2, "when": "12/31/1999", "at": "1999-12-31 23:59:59", "amount": -3, "ok": false, "flag": "yes"}
])");
  // Dates arrive as mm/dd/yyyy and datetimes as yyyy-mm-dd hh24:mi:ss, the formats named in
  // DestFields, and are expected back in ISO form; true and "yes" give 1, false and "no" give 0.
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, d DATE, at DATETIME, amount REAL, ok BOOLEAN, flag BOOLEAN)");
  WriteSession("s.jif", {{"SourceFile", Path("in.json")},
                         {"DestFields",
                          "id*INTEGER**|d*DATE*mm/dd/yyyy*|at*DATETIME*yyyy-mm-dd hh24:mi:ss*|amount*REAL**|"
                          "ok*BOOLEAN**|flag*BOOLEAN**"}});
  ASSERT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 0) << ReadFile("run.log");
  ExpectNothingLost(ReadFile("run.log"), 0, 2, 2, "");
  // amount -3 comes back as -3.0 because the column is REAL; the large id must come back with
  // exactly the same digits and integer type.
  EXPECT_EQ(Query("db.sqlite", "SELECT id, typeof(id), d, at, amount, typeof(amount), ok, flag FROM t ORDER BY rowid"),
            "9007199254740993|integer|2024-03-05|2024-03-05 14:07:09|12.5|real|1|0\n"
            "2|integer|1999-12-31|1999-12-31 23:59:59|-3.0|real|0|1");
}

TEST_F(E2eTest, ErrorLimitStopsAndRejectedRowsGoToTheBadFile) {
  // Ids 1 to 8; odd ids get v = -id and break the CHECK, even ids get v = id, so id 3 gives v -3
  // and id 4 gives v 4.
  std::string lines;
  for (int i = 1; i <= 8; ++i)
    lines += "{\"id\": " + std::to_string(i) + ", \"v\": " + std::to_string(i % 2 ? -i : i) + "}\n";
  WriteFile("data/in.json", lines);
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER, v INTEGER CHECK (v >= 0))");
  WriteSession(
      "s.jif",
      {{"SourceFile", Path("data/in.json")}, {"ErrorsToAllow", "2"}, {"DestFields", "id*INTEGER**|v*INTEGER**"}});
  // With ErrorsToAllow 2 the third rejection, record 5, stops the run: 5 read, ids 2 and 4
  // written, 1, 3 and 5 rejected, 6 to 8 not read, exit status 2.
  EXPECT_EQ(Run({"session=s.jif", "sqlite_database=db.sqlite", "logfile=run.log"}), 2);
  const std::string log = ReadFile("run.log");
  EXPECT_NE(log.find("Maxinum error count (2) exceeded. "), std::string::npos) << log;
  ExpectNothingLost(log, 2, 8, 2, ReadFile("data/in_bad.txt"));
  EXPECT_NE(log.find("5 of 8 records read, 2 rows written, 3 rejected (bad file: " + Path("data/in_bad.txt") +
                     "), 0 not loaded, 3 not read. Stopped by the error limit: more than 2 records rejected (Errors "
                     "to allow 2). A re-run with Skip Rows 5 continues from record 6."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Please see the Bad File: " + Path("data/in_bad.txt")), std::string::npos) << log;
  // Rows 1, 3 and 5 are rejected; the run stops after the third error.
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "2\n4");
  const std::string bad = ReadFile("data/in_bad.txt");
  // The bad file starts with a UTF-8 byte order mark, and each rejected record begins a line with
  // its id in quotes.
  EXPECT_EQ(bad.rfind("\xEF\xBB\xBF", 0), 0u);
  for (const char* id : {"1", "3", "5"})
    EXPECT_NE(bad.find(std::string("\n\"") + id + "\","), std::string::npos) << bad;
}

TEST_F(E2eTest, FolderSessionWithOneBadFileLogsTheSummary) {
  // A first file that fails must not take the destination of the others with it.
  WriteFile("in/0-empty.json", "");
  WriteFile("in/a.json", R"([{"id":1},{"id":2}])");
  WriteFile("in/b.json", R"([{"id":3}, oops)");
  WriteFile("in/c.json", R"([{"id":4}])");
  WriteFile("in/skip.txt", R"([{"id":99}])");
  Exec("db.sqlite", "CREATE TABLE t (id INTEGER)");
  WriteFolderSession("*.json");
  // Exit status 1 for a folder run where some files failed.
  EXPECT_EQ(Run({"session=s.jin", "sqlite_database=db.sqlite", "logfile=run.log"}), 1);
  const std::string log = ReadFile("run.log");
  for (const char* line : {"Convert Failed", "Total 4 files", "Converted 4 files", "Succeeded 2 files",
                           "Failed (partly) 2 files", "Failed (partly) files:"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_NE(log.find(Path("in/b.json")), std::string::npos);
  // Rows of a.json and c.json land although files before and between them failed.
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM t ORDER BY id"), "1\n2\n4");
  // The failed files never started: the counts cover the two that ran.
  const TRunCounts counts = ParseRunCounts(log);
  EXPECT_EQ(counts.Read, 3);
  EXPECT_EQ(counts.Written, 3);
}

TEST_F(E2eTest, ExampleSessionsImportTheExampleData) {
  const std::string examples = std::string(FERROLUNE_SOURCE_DIR) + "/examples";
  WriteFile("db.sqlite", "");  // a logon never creates the database file
  // The example SQL creates the orders table in the empty file before any session runs.
  ASSERT_EQ(Run({"dest_sql=" + examples + "/create_orders.sql", "sqlite_database=db.sqlite"}), 0);
  for (const char* session : {"orders.jif", "orders-lines.jif", "orders-folder.jin"}) {
    SCOPED_TRACE(session);
    // Example sessions name their files relative to the examples folder.
    ASSERT_EQ(Shell("sed 's#^SourceFile=orders#SourceFile=" + examples + "/orders#; s#^DataFolder=#DataFolder=" +
                    examples + "/#' '" + examples + "/" + session + "' > " + session),
              0);
    std::filesystem::remove(Path("run.log"));
    EXPECT_EQ(Run({std::string("session=") + session, "sqlite_database=db.sqlite", "logfile=run.log"}), 0)
        << ReadFile("run.log");
    const TRunCounts counts = ParseRunCounts(ReadFile("run.log"));
    // Every record read must be written, with none rejected or left unloaded.
    EXPECT_EQ(counts.Written, counts.Read);
    EXPECT_EQ(counts.NotLoaded + counts.Rejected, 0);
    // The same count and sum are expected after each of the three sessions, so each must leave the
    // table with the same orders rather than adding to it; the expected values come from the
    // example data.
    EXPECT_EQ(Query("db.sqlite", "SELECT count(*), sum(id) FROM orders"), "5|5015");
    EXPECT_EQ(Query("db.sqlite", "SELECT customer_name, first_sku, first_qty, paid FROM orders WHERE id = 1003"),
              "Alan Turing|LT-900|1|1");
  }
}
