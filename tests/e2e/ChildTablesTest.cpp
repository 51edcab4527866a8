// The "Child Tables" array mode through the real executable: each shape of
// array under each load type, run twice; a child row that fails; a kill in
// the middle; sessions; real-shaped data against a reference from Python.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "E2eFixture.h"
#include "ImportInvariant.h"

namespace {

struct TShape {
  const char* Name;
  const char* Records;  // JSON Lines, ids 1..n
  int SubLevel;
  const char* Rows;  // every table's rows in the database's own words (see Content)
};

// Every shape uses ids 1 and 2, so each load reads two records and writes two. In Rows a child row
// gives its link, its _index and its values. In ArrayOfArrays, "1.0|1|2" is the inner array at
// index 0 of record 1, holding 2 at index 1. EmptyArray and MissingArray expect the same text:
// record 1 keeps its parent row but gets no child rows.
const TShape kShapes[] = {
    {"ArrayOfObjects",
     "{\"id\":1,\"items\":[{\"sku\":\"A\",\"qty\":2},{\"sku\":\"B\",\"qty\":1}]}\n{\"id\":2,\"items\":[{\"sku\":\"C\"}]"
     "}\n",
     1, "orders: 1 | 2\norders_items: 1|0|A|2 | 1|1|B|1 | 2|0|C|NULL"},
    {"ArrayOfScalars", "{\"id\":1,\"tags\":[\"x\",\"y\"]}\n{\"id\":2,\"tags\":[\"z\"]}\n", 1,
     "orders: 1 | 2\norders_tags: 1|0|x | 1|1|y | 2|0|z"},
    {"EmptyArray", "{\"id\":1,\"tags\":[]}\n{\"id\":2,\"tags\":[\"z\"]}\n", 1, "orders: 1 | 2\norders_tags: 2|0|z"},
    {"MissingArray", "{\"id\":1}\n{\"id\":2,\"tags\":[\"z\"]}\n", 1, "orders: 1 | 2\norders_tags: 2|0|z"},
    {"ArrayOfArrays", "{\"id\":1,\"m\":[[1,2],[3]]}\n{\"id\":2,\"m\":[]}\n", 2,
     "orders: 1 | 2\norders_m: 1|0 | 1|1\norders_m_value: 1.0|0|1 | 1.0|1|2 | 1.1|0|3"},
    {"TwoLevels",
     "{\"id\":1,\"items\":[{\"sku\":\"A\",\"parts\":[{\"n\":1},{\"n\":2}]}]}\n{\"id\":2,\"items\":[{\"sku\":\"B\","
     "\"parts\":[]}]}\n",
     2, "orders: 1 | 2\norders_items: 1|0|A | 2|0|B\norders_items_parts: 1.0|0|1 | 1.0|1|2"},
};

class ChildTablesTest : public E2eTest {
 protected:
  // Single quotes keep the executable path whole for the shell. Standard error goes to err.txt,
  // which each call truncates and Err reads back.
  int Quick(const std::string& args) const {
    return Shell(std::string("'") + FERROLUNE_EXE + "' " + args + " 2> err.txt");
  }
  // As Quick, with a fresh job log whose counts must add up.
  int Checked(const std::string& args, long records, long written, const std::string& badFile = "") const {
    // Removing the log first means ExpectNothingLost sees only this run's lines. badFile is read
    // only when one is named; otherwise an empty text is passed.
    std::filesystem::remove(dir_ / "run.log");
    const int status = Quick(args + " logfile=run.log");
    ExpectNothingLost(ReadFile("run.log"), status, records, written, badFile.empty() ? "" : ReadFile(badFile));
    return status;
  }
  std::string Err() const { return ReadFile("err.txt"); }
  // The names come one per line, sorted by name, and that order fixes the order of Content's
  // lines.
  std::vector<std::string> Tables(const std::string& db) const {
    std::vector<std::string> names;
    std::istringstream in(Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
  }
  // Every table's rows without the rowids SQLite hands out: a link to a
  // child table's row reads as that row's link and index ("1.0").
  std::string Content(const std::string& db) const {
    std::string out;
    for (const std::string& table : Tables(db)) {
      std::vector<std::string> exprs;
      std::istringstream cols(Query(db, "SELECT name FROM pragma_table_info('" + table + "')"));
      for (std::string c; std::getline(cols, c);) {
        // _id holds rowids, which differ from run to run; leaving it out lets a second run compare
        // equal to the first.
        if (c == "_id") continue;
        std::string expr = "[" + c + "]";
        // A column named after another table plus "_id" is a link to that table's row; links to
        // orders stay raw. For example, orders_m_value.orders_m_id becomes the linked orders_m
        // row's first "..._id" column other than _id (orders_id), then a dot, then that row's
        // _index. So record 1's first inner array reads "1.0". The ESCAPE clause makes the
        // underscore literal in LIKE.
        for (const std::string& up : Tables(db))
          if (c == up + "_id" && up != "orders")
            expr = "(SELECT p.[" +
                   Query(db, "SELECT name FROM pragma_table_info('" + up +
                                 "') WHERE name LIKE '%\\_id' ESCAPE '\\' AND name <> '_id' LIMIT 1") +
                   "] || '.' || p._index FROM [" + up + "] p WHERE p._id = [" + c + "])";
        exprs.push_back(expr);
      }
      std::string list;
      for (std::size_t i = 0; i < exprs.size(); ++i)
        list += (i ? " || '|' || " : "") + ("coalesce(" + exprs[i] + ", 'NULL')");
      // ORDER BY 1 sorts the rows as texts, so the result does not depend on the order the rows
      // were inserted.
      std::string rows =
          Query(db, "SELECT group_concat(r, ' | ') FROM (SELECT " + list + " AS r FROM [" + table + "] ORDER BY 1)");
      out += (out.empty() ? "" : "\n") + table + ": " + rows;
    }
    return out;
  }
  // foreign_key_check lists rows whose declared REFERENCES target is missing, so an empty result
  // means no child row points to an absent parent.
  void ExpectNoOrphans(const std::string& db) const { EXPECT_EQ(Query(db, "PRAGMA foreign_key_check"), ""); }
};

}  // namespace

// Each of the 24 runs (6 shapes × 4 load types) starts with the database removed, so the tables
// are created from the records every time.
TEST_F(ChildTablesTest, EveryShapeUnderEveryLoadTypeRunTwice) {
  for (const TShape& shape : kShapes) {
    for (const char* load : {"append", "replace", "update", "upsert"}) {
      SCOPED_TRACE(std::string(shape.Name) + ", " + load);
      std::filesystem::remove(Path("db.sqlite"));
      WriteFile("orders.jsonl", shape.Records);
      // update and upsert match rows on id; append and replace are given no key.
      const std::string keyed = std::string(load) == "update" || std::string(load) == "upsert" ? " update_key=id" : "";
      const std::string args =
          "source=orders.jsonl sqlite_database=db.sqlite array_data=child sublevel=" + std::to_string(shape.SubLevel) +
          " load_type=" + load + keyed;
      // Update changes rows that are there: an upsert puts them there first.
      if (std::string(load) == "update") {
        ASSERT_EQ(Quick("source=orders.jsonl sqlite_database=db.sqlite array_data=child sublevel=" +
                        std::to_string(shape.SubLevel) + " load_type=upsert update_key=id"),
                  0)
            << Err();
      }
      // Two records read and two written, under every load type; for update, the upsert above has
      // already put the rows there.
      ASSERT_EQ(Checked(args, 2, 2), 0) << Err();
      const std::string once = Content("db.sqlite");
      EXPECT_EQ(once, shape.Rows);
      ExpectNoOrphans("db.sqlite");
      // The second run loads the same records again. Append adds two more orders, giving 4.
      // Replace, update and upsert must leave every table, children included, exactly as after the
      // first run, with no doubled orders_tags rows for example.
      ASSERT_EQ(Checked(args, 2, 2), 0) << Err();
      if (std::string(load) == "append") {
        EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM orders"), "4");
      } else {
        EXPECT_EQ(Content("db.sqlite"), once);
      }
      ExpectNoOrphans("db.sqlite");
    }
  }
}

TEST_F(ChildTablesTest, CountsPerTableAndASessionReplaysTheMode) {
  // kShapes[5] is TwoLevels, which needs sublevel=2 to reach orders_items_parts.
  WriteFile("orders.jsonl", kShapes[5].Records);
  ASSERT_EQ(Quick("source=orders.jsonl sqlite_database=db.sqlite array_data=child sublevel=2 load_type=upsert "
                  "update_key=id save_session=s.jif"),
            0)
      << Err();
  // Into an empty database the upsert inserts both records, and the counts per table are 2 orders,
  // 2 items and 2 parts.
  EXPECT_NE(Err().find("2 records read, 2 rows written (2 inserted, 0 updated; orders: 2 rows, orders_items: 2 rows, "
                       "orders_items_parts: 2 rows), 0 rejected"),
            std::string::npos)
      << Err();
  EXPECT_NE(ReadFile("s.jif").find("ArrayDataMode=Child Tables"), std::string::npos);
  const std::string before = Content("db.sqlite");
  // Replayed with only the session and a log file, the run updates both orders instead of
  // inserting them, and every table keeps the same content.
  ASSERT_EQ(Run({"session=s.jif", "logfile=replay.log"}), 0) << ReadFile("replay.log");
  EXPECT_NE(ReadFile("replay.log")
                .find("(0 inserted, 2 updated; orders: 2 rows, orders_items: 2 rows, "
                      "orders_items_parts: 2 rows)"),
            std::string::npos)
      << ReadFile("replay.log");
  EXPECT_EQ(Content("db.sqlite"), before);
  // The value is refused where it is not allowed.
  EXPECT_EQ(Quick("source=orders.jsonl sqlite_database=db.sqlite array_data=child record_on=items"), 1);
  EXPECT_NE(Err().find("record_on: cannot be used with array_data=child."), std::string::npos) << Err();
}

TEST_F(ChildTablesTest, FilesOfAFolderMeetTheirTablesByName) {
  // The second file meets its arrays in another order, with a member more.
  WriteFile("in/a.jsonl", "{\"id\":1,\"tags\":[\"x\"],\"items\":[{\"q\":1}]}\n");
  WriteFile("in/b.jsonl", "{\"id\":2,\"items\":[{\"q\":2,\"note\":\"n\"}],\"tags\":[\"y\",\"z\"]}\n");
  // table=orders names the top table for a folder source; there are 2 records in all, one per
  // file.
  ASSERT_EQ(Checked("source=in table=orders sqlite_database=db.sqlite array_data=child", 2, 2), 0) << Err();
  EXPECT_EQ(Content("db.sqlite"),
            "orders: 1 | 2\norders_items: 1|0|1|NULL | 2|0|2|n\norders_tags: 1|0|x | 2|0|y | 2|1|z");
  // Counted over the whole run, not per file.
  EXPECT_NE(Err().find("(orders: 2 rows, orders_tags: 3 rows, orders_items: 2 rows)"), std::string::npos) << Err();
  ExpectNoOrphans("db.sqlite");
}

TEST_F(ChildTablesTest, AChildRowThatFailsRejectsItsRecord) {
  // The tables exist before the run, so the CHECK on qty and the REFERENCES clauses come from the
  // database and not from the program.
  Exec("db.sqlite",
       "CREATE TABLE orders (_id INTEGER PRIMARY KEY, id INT, customer TEXT);"
       "CREATE TABLE orders_items (orders_id INTEGER REFERENCES orders (_id), _index INTEGER, sku TEXT,"
       " qty INTEGER CHECK (qty < 5));"
       "CREATE TABLE orders_tags (orders_id INTEGER REFERENCES orders (_id), _index INTEGER, value TEXT);");
  // Record 2's second item has qty 9, which the CHECK refuses after that record's row, its item B
  // and its tag b are already in.
  WriteFile("orders.jsonl",
            "{\"id\":1,\"customer\":\"Ann\",\"tags\":[\"a\"],\"items\":[{\"sku\":\"A\",\"qty\":1}]}\n"
            "{\"id\":2,\"customer\":\"Bob\",\"tags\":[\"b\"],\"items\":[{\"sku\":\"B\",\"qty\":1},{\"sku\":\"C\","
            "\"qty\":9}]}\n"
            "{\"id\":3,\"customer\":\"Cy\",\"items\":[{\"sku\":\"D\",\"qty\":2}]}\n");
  // Exit status 2: 3 records read, 2 written, and record 2 goes to orders_bad.txt.
  EXPECT_EQ(Checked("source=orders.jsonl sqlite_database=db.sqlite array_data=child", 3, 2, "orders_bad.txt"), 2)
      << Err();
  // The whole record is gone: its row and the children written before the
  // one that failed.
  EXPECT_EQ(Query("db.sqlite", "SELECT id FROM orders ORDER BY id"), "1\n3");
  EXPECT_EQ(Query("db.sqlite", "SELECT sku FROM orders_items ORDER BY sku"), "A\nD");
  EXPECT_EQ(Query("db.sqlite", "SELECT value FROM orders_tags"), "a");
  // The bad file holds the parent's own values, quoted and separated by commas.
  EXPECT_NE(ReadFile("orders_bad.txt").find("\"2\",\"Bob\""), std::string::npos) << ReadFile("orders_bad.txt");
  // The counts are of rows that stayed. Record 3 has no tags, so orders_tags has 1 row, and record
  // 2's B row is not counted.
  EXPECT_NE(Err().find("(orders: 2 rows, orders_items: 2 rows, orders_tags: 1 rows), 1 rejected"), std::string::npos)
      << Err();
  ExpectNoOrphans("db.sqlite");
}

TEST_F(ChildTablesTest, ValuesTakeTheirColumnsTypes) {
  Exec("db.sqlite",
       "CREATE TABLE orders (_id INTEGER PRIMARY KEY, id INT);"
       "CREATE TABLE orders_items (orders_id INTEGER REFERENCES orders (_id), _index INTEGER, n INTEGER, r REAL,"
       " t TEXT, b BOOLEAN);");
  // Numbers, and texts that read as numbers, go to numeric columns as
  // numbers; a text column keeps the record's own text.
  WriteFile("orders.jsonl",
            "{\"id\":1,\"items\":[{\"n\":2,\"r\":2.5,\"t\":1.50,\"b\":true},"
            "{\"n\":\" 3 \",\"r\":1e3,\"t\":\"x\",\"b\":0},"
            "{\"n\":12345678901234567890,\"r\":\"\",\"t\":-0,\"b\":\"false\"},"
            "{\"n\":\"abc\",\"r\":7,\"t\":null,\"b\":1.5}]}\n");
  ASSERT_EQ(Checked("source=orders.jsonl sqlite_database=db.sqlite array_data=child", 1, 1), 0) << Err();
  // Rows come in _index order. " 3 " is trimmed to the integer 3. 12345678901234567890 is past the
  // 64-bit integer range and becomes the real 1.23456789012346e+19. "" in a REAL column becomes
  // NULL. The number 1.50 keeps its written form "1.50" in TEXT, and -0 stays "-0". true and
  // "false" become 1 and 0. "abc" stays text in the INTEGER column, and 1.5 stays real in the
  // BOOLEAN column.
  EXPECT_EQ(Query("db.sqlite",
                  "SELECT typeof(n) || ':' || n || ' ' || typeof(r) || ':' || coalesce(r, '-') || ' ' || typeof(t) ||"
                  " ':' || coalesce(t, '-') || ' ' || typeof(b) || ':' || b FROM orders_items ORDER BY _index"),
            "integer:2 real:2.5 text:1.50 integer:1\n"
            "integer:3 real:1000.0 text:x integer:0\n"
            "real:1.23456789012346e+19 null:- text:-0 integer:0\n"
            "text:abc real:7.0 null:- real:1.5");
}

// Each way a child table can refuse a row rejects that record alone.
TEST_F(ChildTablesTest, EachKindOfRefusalRejectsOnlyItsRecord) {
  // Table is appended to "CREATE TABLE orders_items", and for the trigger case it carries a
  // further statement. Refused is spliced into record 2 right after {"q":2}.
  struct TRefusal {
    const char* Kind;
    const char* Table;    // orders_items, refusing some row
    const char* Refused;  // the second record's second item
  };
  // Each kind refuses a row in its own way. not null gets no q. unique gets record 1's q of 1
  // again. trigger gets RAISE(ABORT) on q 9. strict gets a text in an INTEGER column of a STRICT
  // table.
  const TRefusal refusals[] = {
      {"not null", "(orders_id INTEGER REFERENCES orders (_id), _index INTEGER, q INTEGER NOT NULL)", "{}"},
      {"unique", "(orders_id INTEGER REFERENCES orders (_id), _index INTEGER, q INTEGER UNIQUE)", "{\"q\":1}"},
      {"trigger",
       "(orders_id INTEGER REFERENCES orders (_id), _index INTEGER, q INTEGER);"
       "CREATE TRIGGER no_nines BEFORE INSERT ON orders_items WHEN new.q = 9 BEGIN SELECT RAISE(ABORT, 'nine'); END",
       "{\"q\":9}"},
      {"strict", "(orders_id INTEGER REFERENCES orders (_id), _index INTEGER, q INTEGER) STRICT", "{\"q\":\"x\"}"},
  };
  for (const TRefusal& r : refusals) {
    SCOPED_TRACE(r.Kind);
    // Both files are removed, so each kind starts with fresh tables and a bad file that holds only
    // its own rejected record.
    std::filesystem::remove(Path("db.sqlite"));
    std::filesystem::remove(Path("orders_bad.txt"));
    Exec("db.sqlite",
         std::string("CREATE TABLE orders (_id INTEGER PRIMARY KEY, id INT); CREATE TABLE orders_items ") + r.Table);
    WriteFile("orders.jsonl", std::string("{\"id\":1,\"items\":[{\"q\":1}]}\n{\"id\":2,\"items\":[{\"q\":2},") +
                                  r.Refused + "]}\n{\"id\":3,\"items\":[{\"q\":3}]}\n");
    EXPECT_EQ(Checked("source=orders.jsonl sqlite_database=db.sqlite array_data=child", 3, 2, "orders_bad.txt"), 2)
        << Err();
    EXPECT_EQ(Query("db.sqlite", "SELECT group_concat(id) FROM orders"), "1,3");
    // q 2 was inserted before the refused item, so "1,3" shows that the whole of record 2 was
    // taken back, not just its failing row.
    EXPECT_EQ(Query("db.sqlite", "SELECT group_concat(q) FROM orders_items"), "1,3");
    ExpectNoOrphans("db.sqlite");
  }
}

// Tables that refuse no row take records without a savepoint each: a full
// disk in the middle of a record's children takes back every row since the
// last commit, and the account counts only the rows that stayed.
TEST_F(ChildTablesTest, AFullDiskAmongTheChildrenLeavesWholeRecordsAndATrueAccount) {
  {
    // 20000 records of three items, two of them with 300-character skus, far more than the
    // file-size limit below allows. The braces close the stream, flushing the file before the run
    // reads it.
    std::ofstream out(Path("big.jsonl"));
    const std::string sku(300, 'x');
    for (int i = 1; i <= 20000; ++i)
      out << "{\"id\":" << i << ",\"items\":[{\"sku\":\"" << sku << "\",\"q\":1},{\"q\":2},{\"sku\":\"" << sku
          << "\",\"q\":3}]}\n";
  }
  // A small page cache writes pages while the children are inserted, not
  // only at the commits.
  Exec("db.sqlite", "PRAGMA default_cache_size = 10");
  // The database may not outgrow 2 MB (4 MB where blocks are 1 KB).
  const int status = Shell(std::string("trap '' XFSZ; ulimit -f 4000; '") + FERROLUNE_EXE +
                           "' source=big.jsonl sqlite_database=db.sqlite table=orders array_data=child logfile=run.log"
                           " 2> err.txt");
  // trap '' XFSZ ignores SIGXFSZ, so a write past ulimit -f fails with an error instead of killing
  // the process. The program therefore sees a failed write and must exit non-zero.
  ASSERT_NE(status, 0) << Err();
  // The failed write may leave the journal for the next writer to play back.
  Exec("db.sqlite", "SELECT count(*) FROM orders");
  const std::string written = Query("db.sqlite", "SELECT count(*) FROM orders");
  // std::stol throws when the text holds no digits, for example an error message; this check turns
  // that case into a failure that prints the text.
  ASSERT_NE(written.find_first_of("0123456789"), std::string::npos) << written << "\n" << Err();
  const long orders = std::stol(written);
  // The log must account for all 20000 records, with exactly as many written as there are orders
  // left in the table.
  ExpectNothingLost(ReadFile("run.log"), status, 20000, orders, "");
  EXPECT_GT(orders, 0);
  // The test takes the surviving orders to come in whole batches of 1000 records, for example 7000
  // orders with 21000 items.
  EXPECT_EQ(orders % 1000, 0);
  // Three items for every surviving order shows that no record kept only part of its children.
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM orders_items"), std::to_string(3 * orders));
  // The summary on standard error must give these same counts of survivors, not the rows inserted
  // before the failure.
  EXPECT_NE(Err().find("(orders: " + std::to_string(orders) + " rows, orders_items: " + std::to_string(3 * orders) +
                       " rows)"),
            std::string::npos)
      << Err();
  ExpectNoOrphans("db.sqlite");
}

TEST_F(ChildTablesTest, AKillInTheMiddleLeavesNoChildWithoutItsParent) {
  {
    // 300000 records, so the run is still writing when it is killed.
    std::ofstream out(Path("big.jsonl"));
    for (int i = 1; i <= 300000; ++i)
      out << "{\"id\":" << i << ",\"items\":[{\"q\":1},{\"q\":2},{\"q\":3}],\"tags\":[\"a\",\"b\"]}\n";
  }
  const pid_t pid =
      Start({"source=big.jsonl", "sqlite_database=db.sqlite", "table=orders", "array_data=child", "logfile=run.log"});
  // Polls run.log every 2 ms, for up to 60 seconds (30000 polls), until the first commit line
  // appears. That way at least one batch is in the database before the kill.
  for (int waited = 0; waited < 60000 && ReadFile("run.log").find("] Committed: ") == std::string::npos; waited += 2)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // 128 + 9 = 137 follows the shell convention for a process ended by SIGKILL.
  EXPECT_EQ(Wait(pid), 128 + SIGKILL);
  // Opening the database rolls the open transaction back.
  const std::string written = Query("db.sqlite", "SELECT count(*) FROM orders");
  ASSERT_NE(written.find_first_of("0123456789"), std::string::npos) << written << "\n" << Err();
  const long orders = std::stol(written);
  // At least the commit seen in the log must have survived.
  EXPECT_GT(orders, 0);
  ExpectNoOrphans("db.sqlite");
  // Three items and two tags per record: these totals hold only if each committed record kept all
  // its children and nothing of the uncommitted ones stayed. The query after checks each order on
  // its own.
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM orders_items"), std::to_string(3 * orders));
  EXPECT_EQ(Query("db.sqlite", "SELECT count(*) FROM orders_tags"), std::to_string(2 * orders));
  EXPECT_EQ(Query("db.sqlite",
                  "SELECT count(*) FROM orders o WHERE (SELECT count(*) FROM orders_items i"
                  " WHERE i.orders_id = o._id) <> 3"),
            "0");
}

#ifdef PYTHON3_EXE
TEST_F(ChildTablesTest, RealShapedDataMatchesAReferenceFromPython) {
  // File lies in the fixtures folder. DataItem, Table and SubLevel go both to the run and, as
  // arguments, to reference.py.
  struct TCase {
    const char* File;
    const char* DataItem;
    const char* Table;
    int SubLevel;
  };
  const std::string fixtures = std::string(FERROLUNE_SOURCE_DIR) + "/tests/e2e/fixtures/child/";
  for (const TCase& c :
       {TCase{"countries.json", "[]", "countries", 1}, TCase{"features.geojson", "{}|features", "features", 4},
        TCase{"orders.jsonl", "[]", "orders", 1}}) {
    SCOPED_TRACE(c.File);
    std::filesystem::remove(Path("db.sqlite"));
    // reference.py writes its expected lines to reference.txt; a non-zero exit stops this case.
    ASSERT_EQ(Shell(std::string("'") + PYTHON3_EXE + "' '" + fixtures + "reference.py' '" + fixtures + c.File + "' '" +
                    c.DataItem + "' " + c.Table + " " + std::to_string(c.SubLevel) + " > reference.txt"),
              0);
    ASSERT_EQ(Quick("source='" + fixtures + c.File + "' data_item='" + c.DataItem + "' table=" + c.Table +
                    " sqlite_database=db.sqlite array_data=child sublevel=" + std::to_string(c.SubLevel)),
              0)
        << Err();
    ExpectNoOrphans("db.sqlite");
    std::string actual;
    // Each child table gives one line: its name, row count, sum of _index, sum of numeric values
    // and total length of texts. The top table is skipped.
    for (const std::string& table : Tables("db.sqlite")) {
      if (table == c.Table) continue;
      std::string numbers = "0", texts = "0";
      std::istringstream cols(Query("db.sqlite", "SELECT name FROM pragma_table_info('" + table + "')"));
      for (std::string col; std::getline(cols, col);) {
        // _id, _index and link columns ending in "_id" are left out because they hold rowids and
        // positions, not the record's values.
        if (col == "_id" || col == "_index" || (col.size() > 3 && col.compare(col.size() - 3, 3, "_id") == 0)) continue;
        // total() skips NULLs and gives 0.0 over nothing. The leading "0" keeps the sum valid for
        // a table whose columns are all skipped.
        numbers += " + total(CASE WHEN typeof([" + col + "]) IN ('integer', 'real') THEN [" + col + "] END)";
        texts += " + total(CASE WHEN typeof([" + col + "]) = 'text' THEN length([" + col + "]) END)";
      }
      // printf('%.4f') rounds the numeric sum to four decimals, so float differences beyond that
      // do not count.
      actual += Query("db.sqlite", "SELECT '" + table + "', count(*), total(_index), printf('%.4f', " + numbers +
                                       "), " + texts + " FROM [" + table + "]") +
                "\n";
    }
    // "name rows indexes numbers texts"
    for (char& ch : actual)
      if (ch == '|') ch = ' ';
    std::string reference = ReadFile("reference.txt");
    std::string normal;
    std::istringstream lines(actual);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream f(line);
      std::string name, rows, index, numbers, texts;
      f >> name >> rows >> index >> numbers >> texts;
      // total() returns reals such as "3.0"; stod and the cast turn that into "3" for the indexes
      // and text lengths. The numbers keep their four decimals.
      normal += name + " " + rows + " " + std::to_string(static_cast<long>(std::stod(index))) + " " + numbers + " " +
                std::to_string(static_cast<long>(std::stod(texts))) + "\n";
    }
    EXPECT_EQ(normal, reference);
  }
}
#endif
