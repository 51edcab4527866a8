// The lazy cursor holds no read transaction between fetches: another
// process writes while a grid shows part of a result, and the next fetch
// goes on after the last row it handed out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestDb.h"
#include "sqlite/SqliteCursor.h"

namespace {

class SqliteCursorTest : public TTempDbTest {
 protected:
  void SetUp() override {
    TTempDbTest::SetUp();
    Exec("create table t(id integer primary key, name text)");
    Exec(
        "with recursive c(x) as (select 1 union all select x+1 from c where x<500) "
        "insert into t select x * 2, 'n' || x from c");
  }
  // The sqlite3 shell in a process of its own, without a busy timeout.
  int ShellWrites(const std::string& sql) {
    const std::string command = "sqlite3 '" + dbPath_ + "' \"" + sql + "\" 2>/dev/null";
    return std::system(command.c_str());
  }
  static std::string Names(const std::vector<TSqliteRow>& rows) {
    std::string out;
    for (const TSqliteRow& r : rows) out += (out.empty() ? "" : ",") + r.Cells.back().Data;
    return out;
  }
};

TEST_F(SqliteCursorTest, AnotherProcessWritesWhileRowsAreShown) {
  struct Case {
    const char* sql;
    TSqliteCursor::TResume resume;
  } cases[] = {
      {"select * from t", TSqliteCursor::TResume::RowId},
      {"select name from t where id > 0 order by id;", TSqliteCursor::TResume::Offset},
      {"select id, name || '' as name from t", TSqliteCursor::TResume::Offset},
  };
  int n = 0;
  for (const Case& c : cases) {
    TSqliteCursor cursor(conn_.get(), c.sql);
    EXPECT_EQ(cursor.Resume(), c.resume) << c.sql;
    std::vector<TSqliteRow> rows = cursor.Fetch(50);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_FALSE(cursor.AtEnd());
    EXPECT_EQ(Names(rows).substr(0, 8), "n1,n2,n3") << c.sql;
    ASSERT_EQ(ShellWrites("create table other" + std::to_string(n++) + "(x)"), 0) << c.sql;
    // The next rows follow on, and the end is seen.
    rows = cursor.Fetch(50);
    EXPECT_EQ(Names(rows).substr(0, 8), "n51,n52,") << c.sql;
    rows = cursor.Fetch(-1);
    EXPECT_EQ(rows.size(), 400u) << c.sql;
    EXPECT_EQ(rows.back().Cells.back().Data, "n500") << c.sql;
    EXPECT_TRUE(cursor.AtEnd());
  }
}

TEST_F(SqliteCursorTest, FetchingOnInPortionsHoldsTheStatementUntilReleased) {
  TSqliteCursor cursor(conn_.get(), "select * from t");
  EXPECT_EQ(cursor.Fetch(100, true).size(), 100u);
  EXPECT_NE(ShellWrites("create table blocked(x)"), 0);
  EXPECT_EQ(Names(cursor.Fetch(2, true)), "n101,n102");
  cursor.Release();
  EXPECT_EQ(ShellWrites("create table free(x)"), 0);
  EXPECT_EQ(Names(cursor.Fetch(2)), "n103,n104");
  EXPECT_EQ(cursor.Fetched(), 104);
}

TEST_F(SqliteCursorTest, RowsChangedBetweenFetchesAreSeenByRowid) {
  TSqliteCursor cursor(conn_.get(), "select name from t");
  ASSERT_EQ(Names(cursor.Fetch(2)), "n1,n2");
  // Rows before the shown ones go; one is added in between: nothing shown twice, nothing skipped.
  Exec("delete from t where id <= 4");
  Exec("insert into t values(5, 'between')");
  EXPECT_EQ(Names(cursor.Fetch(3)), "between,n3,n4");
  EXPECT_EQ(cursor.Fetch(1)[0].RowId, 10);
}

TEST_F(SqliteCursorTest, AStatementThatWritesRunsOnceAndIsReadWhole) {
  Exec("create table log(m)");
  TSqliteCursor cursor(conn_.get(), "insert into log values('a'), ('b'), ('c') returning m");
  EXPECT_EQ(cursor.Resume(), TSqliteCursor::TResume::Buffered);
  EXPECT_EQ(Names(cursor.Fetch(2)), "a,b");
  EXPECT_EQ(ShellWrites("create table after_insert(x)"), 0);
  EXPECT_EQ(Names(cursor.Fetch(2)), "c");
  EXPECT_TRUE(cursor.AtEnd());
  EXPECT_EQ(Scalar("select count(*) from log"), "3");

  TSqliteCursor pragma(conn_.get(), "pragma table_info('t')");
  EXPECT_EQ(pragma.Resume(), TSqliteCursor::TResume::Buffered);
  EXPECT_EQ(pragma.Fetch(50).size(), 2u);
  EXPECT_TRUE(pragma.AtEnd());
}

TEST_F(SqliteCursorTest, ColumnNamesAreTheStatementsOwn) {
  // A parameter of its own stays unbound (NULL), whatever the cursor binds.
  TSqliteCursor cursor(conn_.get(), "select id, id, name as \"n\" from t where id < 10 or ?1 -- the first ones");
  ASSERT_EQ(cursor.Columns().size(), 3u);
  EXPECT_EQ(cursor.Columns()[1].Name, "id");
  EXPECT_EQ(cursor.Columns()[2].Name, "n");
  EXPECT_EQ(cursor.Columns()[0].DeclaredType, "INTEGER");
  EXPECT_EQ(cursor.Fetch(2).size(), 2u);
  EXPECT_EQ(cursor.Fetch(-1).size(), 2u);
}

}  // namespace
