/*
 * Tests the SQLite access layer: connecting, the transaction guard, named query parameters, field
 * types derived from declared column types, forward-only reading, script splitting and execution,
 * and catalogue metadata. Most tests run on the temporary database and connection of TTempDbTest.
 * The connection test builds connections of its own instead, so it can point them at a missing
 * file and at a garbage file.
 */
#include <sqlite3.h>

#include <fstream>

#include "TestDb.h"
#include "infra/Exception.h"
#include "sqlite/SqliteFieldTypes.h"
#include "sqlite/SqliteMetaData.h"
#include "sqlite/SqliteScript.h"
#include "sqlite/SqliteTransaction.h"

using Access = TTempDbTest;

// sqlite3_libversion_number encodes X.Y.Z as X*1000000 + Y*1000 + Z, so 3035000 is 3.35.0.
TEST_F(Access, LibraryKnowsUpsertWithoutConflictTarget) { EXPECT_GE(sqlite3_libversion_number(), 3035000); }

TEST_F(Access, MissingFileFailsUnlessForcedAndGarbageFileFailsOnConnect) {
  TSqliteConnection c;
  c.SetDatabase((dir_ / "missing.db").string());
  EXPECT_THROW(c.Connect(), EError);
  // A failed connect to a missing file must not leave an empty database file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.db"));
  // Four kilobytes of "x" do not form a database header; the engine's "not a database" message
  // must come out of Connect itself, and the connection stays disconnected.
  std::ofstream(dir_ / "junk.db") << std::string(4096, 'x');
  TSqliteConnection j;
  j.SetDatabase((dir_ / "junk.db").string());
  try {
    j.Connect();
    FAIL();
  } catch (const EError& e) {
    EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos);
  }
  EXPECT_FALSE(j.Connected());
}

TEST_F(Access, TransactionGuardRollsBackUnlessCommitted) {
  Exec("create table t (a integer)");
  {
    // The guard opens a transaction when constructed, and leaving the scope without Commit rolls
    // the insert back.
    TSqliteTransaction tr(*conn_);
    EXPECT_EQ(conn_->TransactionCount(), 1);
    Exec("insert into t values (1)");
  }
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
  {
    TSqliteTransaction tr(*conn_);
    Exec("insert into t values (2)");
    tr.Commit();
  }
  EXPECT_EQ(Scalar("select count(*) from t"), "1");
  EXPECT_FALSE(conn_->InTransaction());
}

TEST_F(Access, NamedParametersBindAndKeepTheirValuesAcrossRuns) {
  Exec("create table t (a integer, b text, c real)");
  TSqliteQuery q(conn_.get());
  // Parameter names match regardless of case: :P_B_0 is found as "p_b_0".
  q.SetSql("insert into t values (:p_a_0, :P_B_0, :p_c_0)");
  // The value is 2^53 + 1, which a double cannot hold exactly, so the stored text shows it was
  // bound as a 64-bit integer.
  q.ParamByName("p_a_0").SetAsInteger(9007199254740993LL);
  q.ParamByName("p_b_0").SetAsString("x");
  q.ParamByName("p_c_0").Clear();
  q.Execute();
  q.ParamByName("p_a_0").SetAsInteger(2);
  // Only a was set again; b and c keep their values from the first run, and RowsAffected counts
  // only this run.
  q.Execute();
  EXPECT_EQ(q.RowsAffected(), 1);
  EXPECT_EQ(Scalar("select a from t where rowid=1"), "9007199254740993");
  EXPECT_EQ(Scalar("select b || '/' || ifnull(c,'null') from t where rowid=2"), "x/null");
  EXPECT_THROW(q.ParamByName("nope"), EError);
}

TEST_F(Access, ResultColumnsCarryFieldTypesOfTheirDeclaredTypes) {
  Exec(
      "create table t (i INTEGER, b BIGINT, s VARCHAR(20), d DATETIME, f DOUBLE, m TEXT, "
      "n NUMERIC(10,2), x BOOLEAN, y DATE, z TIMESTAMP, nv NVARCHAR(5), bl BLOB, e)");
  TSqliteQuery q(conn_.get());
  // The WHERE clause returns no rows, yet the fields still get types, taken from the columns'
  // declared types.
  q.SetSql("select * from t where 1=0");
  q.Execute();
  // NUMERIC maps to ftFloat, and a column with no declared type, e, maps to ftString.
  std::vector<TFieldType> expected = {ftInteger, ftLargeint, ftString,    ftDateTime,   ftFloat, ftMemo,  ftFloat,
                                      ftBoolean, ftDate,     ftTimeStamp, ftWideString, ftBlob,  ftString};
  ASSERT_EQ(q.FieldCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < q.FieldCount(); ++i) EXPECT_EQ(q.Field(i).DataType, expected[i]) << i;
  EXPECT_EQ(FieldTypeOfDeclaredType("smallint"), ftSmallint);
  EXPECT_EQ(FieldTypeOfDeclaredType("time"), ftTime);
  EXPECT_EQ(FieldTypeOfDeclaredType("NTEXT"), ftWideMemo);
}

TEST_F(Access, ForwardOnlyReading) {
  Exec("create table t (a integer, b text)");
  Exec("insert into t values (1,'x'),(2,'y')");
  TSqliteQuery q(conn_.get());
  q.SetSql("select a, b from t order by a");
  std::string seen;
  // The field name "B" also matches column b regardless of case.
  for (q.Open(); !q.Eof(); q.Next()) seen += q.AsString("B") + std::to_string(q.AsInteger("a"));
  EXPECT_EQ(seen, "x1y2");
}

TEST(ScriptSplit, CutsOutsideQuotesCommentsAndTriggerBodies) {
  auto parts = TSqliteScript::SplitStatements(
      "create table t (a text); -- one; two\n"
      "insert into t values ('x;y'); /* ; */ insert into [we;ird] values (\"a;\");\n"
      "CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN update t set a='1;'; delete from t; END;\n"
      "  ;  select 1");
  // Five statements come out: the trailing semicolons are dropped, a comment goes with the
  // statement that follows it, and the empty piece between the last two semicolons is skipped.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0], "create table t (a text)");
  EXPECT_EQ(parts[1], "-- one; two\ninsert into t values ('x;y')");
  EXPECT_EQ(parts[2], "/* ; */ insert into [we;ird] values (\"a;\")");
  EXPECT_EQ(parts[3], "CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN update t set a='1;'; delete from t; END");
  EXPECT_EQ(parts[4], "select 1");
}

TEST_F(Access, ScriptStopsAtFirstFailingStatement) {
  TSqliteScript s(conn_.get());
  try {
    s.Execute(
        "create table a (x); insert into a values (1); insert into nope values (1); "
        "create table b (x)");
    FAIL();
  } catch (const EError& e) {
    EXPECT_NE(std::string(e.what()).find("no such table: nope"), std::string::npos);
  }
  // The statements before the failing one stay committed, and the statement after it never runs.
  EXPECT_EQ(Scalar("select count(*) from a"), "1");
  EXPECT_EQ(Scalar("select count(*) from sqlite_master where name='b'"), "0");
}

TEST_F(Access, MetadataReadsCatalogueWithNamesBound) {
  Exec(
      "create table \"it's\" (id integer primary key, v varchar(30) not null default 'q', "
      "n numeric(10,2))");
  Exec("create unique index ux on \"it's\" (v, n)");
  Exec("create view vw as select 1");
  TSqliteMetaData md(conn_.get());
  md.SetKind("Tables");
  // This restriction keeps only views, so vw is the single row.
  md.SetRestriction("TABLE_TYPE", "VIEW");
  md.Open();
  ASSERT_FALSE(md.Eof());
  EXPECT_EQ(md.AsString("TABLE_NAME"), "vw");
  md.Next();
  EXPECT_TRUE(md.Eof());

  md.SetKind("Columns");
  // The TABLE_TYPE filter is dropped before the column query, while the TABLE_NAME restriction set
  // next is not cleared before the IndexColumns query.
  md.ClearRestrictions();
  md.SetRestriction("TABLE_NAME", "it's");
  md.Open();
  // The first row is id; Next moves on to v.
  md.Next();
  EXPECT_EQ(md.AsString("COLUMN_NAME"), "v");
  EXPECT_EQ(md.AsString("DATA_TYPE"), "varchar");
  // varchar(30) is split into type and length, and numeric(10,2) into precision and scale;
  // NULLABLE is "0" for a NOT NULL column.
  EXPECT_EQ(md.AsString("DATA_LENGTH"), "30");
  EXPECT_EQ(md.AsString("NULLABLE"), "0");
  EXPECT_EQ(md.AsString("DEFAULT_VALUE"), "'q'");
  md.Next();
  EXPECT_EQ(md.AsString("DATA_PRECISION") + "," + md.AsString("DATA_SCALE"), "10,2");

  md.SetKind("IndexColumns");
  std::string cols;
  for (md.Open(); !md.Eof(); md.Next()) cols += md.AsString("INDEX_NAME") + ":" + md.AsString("COLUMN_NAME") + " ";
  EXPECT_EQ(cols, "ux:v ux:n ");
}
