// Scripts cut at the engine's own statement boundaries, the live cursor of
// the SQL editor's grid, and macros.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "TestDb.h"
#include "sqlite/SqlMacros.h"
#include "sqlite/SqliteCursor.h"
#include "sqlite/SqliteScriptRunner.h"

namespace {

// Adds nothing to TTempDbTest; it gives the runner tests a fixture name of their own.
class ScriptRunnerTest : public TTempDbTest {};

TEST(ScriptSplitTest, CutsWhereTheEngineDoes) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  } cases[] = {
      {"select 1; select 2", {"select 1;", "select 2"}},
      {"insert into t values('a;b');\n-- x; y\n", {"insert into t values('a;b');"}},
      {"create trigger tr after insert on t begin insert into u values(1); delete from u; end; select 1;",
       {"create trigger tr after insert on t begin insert into u values(1); delete from u; end;", "select 1;"}},
      {"  ;; /* only ; comments */ ", {}},
      {"select \"a;\" from [b;c];", {"select \"a;\" from [b;c];"}},
  };
  // Each statement keeps its own semicolon, and pieces holding only blanks, semicolons or comments
  // are dropped, including a trailing comment line.
  for (const Case& c : cases) EXPECT_EQ(TSqliteScriptRunner::Split(c.script), c.statements) << c.script;
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstFailingStatement) {
  Exec("create table t(a)");
  TSqliteScriptRunner runner(conn_.get());
  try {
    runner.Run(
        "insert into t values(1);\ninsert into t values(2);\ninsert into nosuch values(3);\n"
        "insert into t values(4);");
    FAIL() << "no error";
  } catch (const ESqliteError& e) {
    // The message is the engine's text alone.
    EXPECT_STREQ(e.what(), "no such table: nosuch");
  }
  // Only statements that ran to completion count: the two inserts before the failure, one row
  // each.
  EXPECT_EQ(runner.TotalAffected(), 2);
  EXPECT_EQ(Scalar("select group_concat(a) from t"), "1,2");
}

TEST_F(ScriptRunnerTest, TriggersAndStringsWithSemicolonsRunWhole) {
  TSqliteScriptRunner runner(conn_.get());
  runner.Run(
      "create table t(a); create table log(m);\n"
      "create trigger tr after insert on t begin insert into log values('x;' || new.a); end;\n"
      "insert into t values('1;2'); -- trailing; comment\n"
      "create table u(b); select * from log;");
  // The six statements are the two creates, the trigger, the insert, create u and the select.
  EXPECT_EQ(runner.StatementsRun(), 6);
  EXPECT_EQ(runner.TotalAffected(), 1);  // the trigger's row is not the statement's
  EXPECT_EQ(Scalar("select m from log"), "x;1;2");
}

TEST_F(ScriptRunnerTest, LeavesALastQueryToTheCaller) {
  Exec("create table t(a)");
  TSqliteScriptRunner runner(conn_.get());
  // With the second argument true, a query at the end of the script comes back trimmed and with
  // its semicolon; a query that is not last leaves LastQuery empty.
  runner.Run("insert into t values(1); select * from t;  ", true);
  EXPECT_EQ(runner.LastQuery(), "select * from t;");
  EXPECT_EQ(runner.TotalAffected(), 1);
  runner.Run("select * from t; insert into t values(2);", true);
  EXPECT_EQ(runner.LastQuery(), "");
  EXPECT_EQ(Scalar("select count(*) from t"), "2");
}

TEST_F(ScriptRunnerTest, ReportsEveryThousandRowsAndDdlCountsNothing) {
  Exec("create table t(a)");
  // The update of an empty table, BEGIN, COMMIT and the DDL add nothing, so only the 2500 inserts
  // count.
  std::string script = "update t set a = 0;\ncreate table u(x);\nbegin;\n";
  for (int i = 0; i < 2500; ++i) script += "insert into t values(" + std::to_string(i) + ");\n";
  script += "commit;\ncreate index ix on t(a);";
  std::vector<std::int64_t> reports;
  TSqliteScriptRunner runner(conn_.get());
  runner.SetProgress([&](std::int64_t total) { reports.push_back(total); });
  runner.Run(script);
  // The callback receives totals of 1000 and 2000 only; the last 500 rows do not reach another
  // thousand and are not reported.
  EXPECT_EQ(reports, (std::vector<std::int64_t>{1000, 2000}));
  EXPECT_EQ(runner.TotalAffected(), 2500);
}

TEST_F(ScriptRunnerTest, InterruptEndsALongStatement) {
  TSqliteScriptRunner runner(conn_.get());
  // The recursive query has no bound, so only sqlite3_interrupt on the raw handle, called from
  // another thread, can end it; 20 seconds leaves ample margin.
  std::thread stopper([db = conn_->Handle()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_interrupt(db);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(runner.Run("with recursive c(x) as (select 1 union all select x+1 from c) "
                          "select count(*) from c;"),
               ESqliteError);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(ScriptRunnerTest, AStopRequestEndsAScriptOfShortStatementsBetweenThem) {
  Exec("create table t(a)");
  TSqliteScriptRunner runner(conn_.get());
  int asked = 0;
  // The callback answers true from its third call on, and rows 1 and 2 are stored; this fits one
  // check before each statement, which stops the third insert.
  runner.SetStop([&] { return ++asked > 2; });
  try {
    runner.Run("insert into t values(1); insert into t values(2); insert into t values(3);");
    FAIL() << "no stop";
  } catch (const ESqliteError& e) {
    EXPECT_STREQ(e.what(), "interrupted");
  }
  EXPECT_EQ(Scalar("select group_concat(a) from t"), "1,2");
}

TEST_F(ScriptRunnerTest, CursorFetchesInStepsAndCounts) {
  Exec("create table t(id integer primary key, name text, data blob)");
  Exec(
      "with recursive c(x) as (select 1 union all select x+1 from c where x<120) "
      "insert into t select x, 'n' || x, x'00ff' from c");
  TSqliteCursor cursor(conn_.get(), "select name, data from t order by id");
  ASSERT_EQ(cursor.Columns().size(), 2u);
  EXPECT_EQ(cursor.Columns()[1].Name, "data");
  auto rows = cursor.Fetch(50);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0].Cells[0].Data, "n1");
  // The blob keeps both bytes, including the leading NUL, because Data carries its length.
  EXPECT_EQ(rows[0].Cells[1].Kind, TSqliteCell::Blob);
  EXPECT_EQ(rows[0].Cells[1].Data, std::string("\0\xff", 2));
  EXPECT_FALSE(cursor.AtEnd());
  EXPECT_EQ(cursor.Fetch(-1).size(), 70u);
  EXPECT_TRUE(cursor.AtEnd());
  // Count accepts the trailing semicolon and comment and counts the ids 101 to 120, which gives
  // 20.
  EXPECT_EQ(TSqliteCursor::Count(conn_.get(), "select * from t where id > 100; -- last\n"), 20);
}

TEST_F(ScriptRunnerTest, OnlyAPlainSelectOfOneTableIsEditable) {
  Exec("create table t(id integer primary key, name text)");
  Exec("create table u(id integer, t_id integer)");
  Exec("create table w(k text primary key, v) without rowid");
  Exec("create view v as select * from t");
  Exec("insert into t values(7, 'seven')");
  struct Case {
    const char* sql;
    const char* table;
  } cases[] = {
      {"select * from t", "t"},
      {"  SELECT name FROM t WHERE id > 0 ORDER BY name", "t"},
      {"select t.name, u.id from t join u on u.t_id = t.id", ""},
      {"select t.name from t, u", ""},
      {"select count(*) from t", ""},
      {"select distinct name from t", ""},
      {"select name from t group by name", ""},
      {"select * from w", ""},
      {"select * from v", ""},
      {"select name || 'x' from t", ""},
      {"pragma table_info('t')", ""},
  };
  for (const Case& c : cases) {
    TSqliteCursor cursor(conn_.get(), c.sql);
    EXPECT_EQ(cursor.EditTable(), c.table) << c.sql;
  }
  TSqliteCursor cursor(conn_.get(), "select name from t");
  const auto rows = cursor.Fetch(1);
  ASSERT_EQ(rows.size(), 1u);
  // The row carries the table's rowid, here the integer primary key 7, even though id is not
  // selected.
  EXPECT_EQ(rows[0].RowId, 7);
  EXPECT_EQ(cursor.Columns()[0].OriginName, "name");
  // The value holds a quote and a semicolon, is stored whole, and one row is reported changed.
  EXPECT_EQ(TSqliteCursor::UpdateCell(conn_.get(), "t", "name", 7, {TSqliteCell::Text, "it's; new"}), 1);
  EXPECT_EQ(Scalar("select name from t where id = 7"), "it's; new");
}

TEST(SqlMacrosTest, FindsSingleAmpersandNamesOutsideStrings) {
  const std::string sql = "select &col, '&notme', &&ref, a & b -- &no\nfrom &tab where x = &col";
  // Only a single "&" directly followed by a name counts, outside quotes and comments; "&&" is
  // skipped, and col, used twice, is listed once, in order of first appearance.
  EXPECT_EQ(FindSqlMacros(sql), (std::vector<std::string>{"col", "tab"}));
  EXPECT_EQ(ReplaceSqlMacros(sql, {{"col", "c1"}, {"tab", ""}}),
            "select c1, '&notme', &&ref, a & b -- &no\nfrom  where x = c1");
  // Each DEFINE line becomes spaces of the same length, 12 for both lines here, with its line end
  // kept, so offsets into the rest of the text do not move.
  EXPECT_EQ(BlankDefineLines("DEFINE n = 5\r\n  DEFINE m=1\nselect 'DEFINE' -- DEFINE\n"),
            "            \r\n            \nselect 'DEFINE' -- DEFINE\n");
  // Quoted names hide macros too, whatever their quotes.
  EXPECT_EQ(FindSqlMacros("select [a&b], `c&d`, \"e&f\", 'it''s &g' from &t"), (std::vector<std::string>{"t"}));
}

}  // namespace
