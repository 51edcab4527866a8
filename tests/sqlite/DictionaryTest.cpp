/*
 * Tests TSqliteDBDictionary against a temporary database file. The fixture points the dictionary
 * at the base fixture's connection, and each test builds its schema with Exec before asking for
 * table and view lists, per-table info, field types and generated SQL. A table name is passed with
 * an empty schema string throughout, matching SupportsSchemas being false.
 */
#include "TestDb.h"
#include "sqlite/SqliteDBDictionary.h"

class Dictionary : public TTempDbTest {
 protected:
  void SetUp() override {
    TTempDbTest::SetUp();
    // The base SetUp must run first, because conn_ only exists after it; the dictionary gets a raw
    // pointer and the fixture keeps ownership.
    dict_.SetConnection(conn_.get());
  }
  TSqliteDBDictionary dict_;
};

TEST_F(Dictionary, TablesWithoutSequenceTableAndViewsApart) {
  Exec("create table b (id integer primary key autoincrement, v text)");
  Exec("create table a (x)");
  Exec("insert into b (v) values ('1')");
  Exec("create view v1 as select * from a");
  // The tables come back as a, b although b was created first, and sqlite_sequence, which the
  // autoincrement insert creates, is not listed; the view is listed only by GetViews.
  EXPECT_EQ(dict_.GetTables(""), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dict_.GetViews(""), (std::vector<std::string>{"v1"}));
  EXPECT_TRUE(dict_.GetSchemas().empty());
  EXPECT_FALSE(dict_.SupportsSchemas());
  // The connection text is the database file's path.
  EXPECT_EQ(dict_.GetConnectionText(), dbPath_);
}

TEST_F(Dictionary, AutoIncrementMarkedOnlyOnceSequenceHasARow) {
  Exec("create table t (id integer primary key autoincrement, v text)");
  auto info = dict_.GetTableInfo("", "t");
  EXPECT_TRUE(info->IsPrimaryKey("id"));
  // The column is declared autoincrement but nothing has been inserted yet, so sqlite_sequence has
  // no row for t and the flag stays off.
  EXPECT_FALSE(info->IsAutoIncrement("id"));
  Exec("insert into t (v) values ('x')");
  info = dict_.GetTableInfo("", "t");
  // True flags are held as the text "-1", while the primary-key entry holds "1".
  EXPECT_EQ(info->AutoIncrements.Value("id"), "-1");
  EXPECT_EQ(info->PrimaryKeys.Value("id"), "1");
}

TEST_F(Dictionary, NoSequenceTableIsNotAnError) {
  // No autoincrement column exists anywhere, so sqlite_sequence is absent, and the lookup must
  // return info rather than fail.
  Exec("create table t (id integer primary key, v text)");
  auto info = dict_.GetTableInfo("", "t");
  EXPECT_TRUE(info->IsPrimaryKey("id"));
  EXPECT_FALSE(info->IsAutoIncrement("id"));
}

TEST_F(Dictionary, TableInfoColumnsTypesDefaultsAndIndexes) {
  Exec(
      "create table \"o'k\" (id integer not null, name varchar(40) default 'n/a', "
      "price numeric(10,2), note text, code varchar)");
  Exec("create unique index ux_code on \"o'k\" (code)");
  Exec("create index ix_np on \"o'k\" (name, price)");
  auto info = dict_.GetTableInfo("", "o'k");
  EXPECT_EQ(info->ColumnNames, (std::vector<std::string>{"id", "name", "price", "note", "code"}));
  EXPECT_EQ(info->Types.Value("name"), "varchar(40)");
  EXPECT_EQ(info->Types.Value("price"), "numeric(10,2)");
  EXPECT_EQ(info->Types.Value("code"), "varchar");
  // NotNulls holds "-1" for a NOT NULL column and "0" otherwise.
  EXPECT_EQ(info->NotNulls.Value("id"), "-1");
  EXPECT_EQ(info->NotNulls.Value("name"), "0");
  // A default keeps its quotes exactly as written in the DDL.
  EXPECT_EQ(info->Defaults.Value("name"), "'n/a'");
  EXPECT_EQ(info->IndexKinds.Value("ux_code"), "UNIQUE");
  EXPECT_EQ(info->IndexKinds.Value("ix_np"), "NON_UNIQUE");
  // The columns of a multi-column index are joined with commas in index order.
  EXPECT_EQ(info->IndexColumns.Value("ix_np"), "name,price");
  TNameValueList types = dict_.GetDBFieldTypes("", "o'k");
  EXPECT_EQ(types.Value("price"), "numeric(10,2)");
  EXPECT_EQ(types.Value("note"), "text");
}

TEST_F(Dictionary, UniqueIndexFieldsArePrimaryKeyColumnsInRowOrder) {
  Exec("create table k (b text, a text, c text, primary key (a, b))");
  Exec("create table u (x text, y text)");
  Exec("create unique index ux on u (x)");
  // The key is declared as (a, b), yet the result is b, a, the order of the columns in the table;
  // a unique index on a table without a primary key yields nothing.
  EXPECT_EQ(dict_.GetUniqueIndexFields("", "k"), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(dict_.GetUniqueIndexFields("", "u").empty());
}

TEST_F(Dictionary, FieldNamesOfMissingTableAreEmptyAndStatementsQuoteNames) {
  EXPECT_TRUE(dict_.GetFieldNames("", "nope").empty());
  Exec("create table t (a, b)");
  EXPECT_EQ(dict_.GetFieldNames("", "t"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dict_.GetSelectAllSql("", "t"), "select * from [t]");
  // Surrounding spaces are trimmed from the name before it is bracketed.
  EXPECT_EQ(dict_.GetCountSql("", " t "), "select count(1) from [t]");
  EXPECT_EQ(dict_.GetDropTableSql("", "t"), "drop table [t]");
}

TEST_F(Dictionary, TableNameWithQuoteIsBoundInPragmaQueries) {
  Exec("create table \"x') --\" (id integer primary key autoincrement)");
  Exec("insert into \"x') --\" default values");
  // The name holds a quote, a parenthesis and a comment marker, so these checks pass only if it
  // reaches the catalogue lookups whole.
  auto info = dict_.GetTableInfo("", "x') --");
  EXPECT_TRUE(info->IsAutoIncrement("id"));
  EXPECT_EQ(dict_.GetUniqueIndexFields("", "x') --"), (std::vector<std::string>{"id"}));
}
