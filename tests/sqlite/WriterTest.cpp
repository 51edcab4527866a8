/*
 * Checks the SQLite writer made by TDBConvertObjectFactory. It covers how each column type turns
 * text into a stored value, NULLIF texts, commits in batches of 1000 rows, and Replace held in one
 * transaction. It also covers per-row errors against database-level failures, Update and Upsert by
 * key, date texts and rollback when a writer is dropped. Most tests build a structure with Struct
 * and drive the rows through Run, which collects one error text per row. Others call BeforeWork,
 * NewRecord, SetValue, Write, AfterWork or StopWork directly to catch exceptions or inspect state
 * between calls.
 */
#include <sqlite3.h>

#include <clocale>

#include "WriterFixture.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"
#include "sqlite/SqliteWriter.h"
#include "valueparse/DateFormatParser.h"

using Writer = TWriterTest;

// The writer's query must use the factory's connection, the same one that Db reads through.
TEST_F(Writer, FactoryMakesSqliteWriterOnTheConnection) {
  auto w = convert_.CreateWriter();
  EXPECT_NE(dynamic_cast<TSqliteWriter*>(w.get()), nullptr);
  EXPECT_EQ(w->Query()->Connection(), FFactory->GetConnection());
  EXPECT_EQ(convert_.GetDBType(), "Sqlite");
  EXPECT_NE(convert_.CreateDateFormatParser(), nullptr);
}

TEST_F(Writer, BindingRulesPerFieldType) {
  // The C locale keeps the number cases below independent of the locale of the test environment.
  setlocale(LC_ALL, "C");
  Exec(
      "create table t (i INTEGER, big BIGINT, b BOOLEAN, f DOUBLE, n NUMERIC(20,2), "
      "d DATETIME, m TEXT, s VARCHAR(20))");
  struct TCase {
    const char* column;
    const char* value;
    // Examples: a thousands separator is dropped (12,345 becomes 12345), a number in parentheses
    // loses them, and N/A or -- in a number column gives NULL. Any non-zero number is true for
    // BOOLEAN and an unknown word is false. 1900-01-01 and an all-zero date become NULL.
    const char* stored;  // typeof:quote of the stored value
  } cases[] = {
      {"i", "12,345", "integer:12345"},
      {"i", "(42)", "integer:42"},
      {"i", " 7 ", "integer:7"},
      {"i", "N/A", "null:NULL"},
      {"i", "", "null:NULL"},
      {"i", "--", "null:NULL"},
      {"i", "12345678901", "integer:12345678901"},
      {"i", "NumberLong(9007199254740993)", "integer:9007199254740993"},
      {"big", "9223372036854775807", "integer:9223372036854775807"},
      {"n", "9007199254740993", "integer:9007199254740993"},
      {"b", "yes", "integer:1"},
      {"b", "Y", "integer:1"},
      {"b", "是", "integer:1"},
      {"b", "no", "integer:0"},
      {"b", "否", "integer:0"},
      {"b", "TRUE", "integer:1"},
      {"b", "2", "integer:1"},
      {"b", "0", "integer:0"},
      {"b", "maybe", "integer:0"},
      {"b", "", "null:NULL"},
      {"f", "1.5", "real:1.5"},
      {"f", "1e3", "real:1000.0"},
      {"f", "$19.99", "real:19.99"},
      {"f", "3,5", "real:3.5"},
      {"f", "1,234.50", "real:1.2345"},
      {"f", "nan", "null:NULL"},
      {"d", "1900-01-01", "null:NULL"},
      {"d", "0000-00-00 00:00:00.0", "null:NULL"},
      {"d", "n/a", "null:NULL"},
      {"d", " 2024-03-05 07:08:09 ", "text:'2024-03-05 07:08:09'"},
      {"d", "2024-3-5 7:8:9", "text:'2024-3-5 7:8:9'"},
      {"m", "", "text:''"},
      // Texts stay texts: only a null by its kind or a NULLIF text is NULL.
      {"m", "null", "text:'null'"},
      {"s", "(null)", "text:'(null)'"},
      {"s", "NULL", "text:'NULL'"},
      {"s", "it's", "text:'it''s'"},
  };
  // Each case starts from an empty table and maps only its own column. The date format for d is
  // set every time.
  for (const TCase& c : cases) {
    Exec("delete from t");
    auto s = Struct("t", "Append", {c.column});
    s->DateFormats.SetValue("d", "yyyy-mm-dd hh24:mi:ss");
    auto errors = Run(*s, {{c.value}});
    EXPECT_EQ(errors[0], "") << c.column << " <- " << c.value;
    // typeof shows the storage class and quote shows the exact value, so integer 7 and text '7'
    // are told apart.
    EXPECT_EQ(Db(std::string("select typeof(") + c.column + ")||':'||quote(" + c.column + ") from t"), c.stored)
        << c.column << " <- " << c.value;
  }
}

// Row 2 puts abc into INTEGER column i. Its error names the executor's SetValue and the column,
// while the other rows are still written.
TEST_F(Writer, NullIfTextAndUnreadableNumbers) {
  Exec("create table t (s VARCHAR(20), i INTEGER)");
  auto s = Struct("t", "Append");
  s->NullIfs.SetValue("s", "null");
  auto errors = Run(*s, {{"NULL", "1"}, {"x", "abc"}, {"null", "2"}});
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1].rfind("TOneByOneExecutor.SetValue i\r\n", 0), 0u) << errors[1];
  // The NULLIF text matches exactly, not in any letter case.
  EXPECT_EQ(Db("select group_concat(quote(s)) from t"), "'NULL',NULL");
}

// The transaction left open stands in for an abandoned earlier run. Replace must still empty the
// table and commit, so a second connection sees only the two new rows.
TEST_F(Writer, ReplaceEmptiesTheTableFirstEvenAfterAnAbandonedRun) {
  Exec("create table t (a INTEGER)");
  Exec("insert into t values (100), (101)");
  // A run stopped by an exception leaves its transaction open.
  FFactory->GetConnection()->StartTransaction();
  auto s = Struct("t", "Replace");
  Run(*s, {{"1"}, {"2"}});
  EXPECT_EQ(Db("select group_concat(a) from t"), "1,2");
  auto other = Second();
  EXPECT_EQ(Scalar("select count(*) from t", other.get()), "2");
}

// The afterRow index r is 0-based. Row 999 is the 1000th row and sees the first commit. Rows 2000
// to 2499 are committed only by AfterWork, so the count at 2499 is still 2000.
TEST_F(Writer, CommitsEveryThousandRowsAndAtTheEnd) {
  Exec("create table t (a INTEGER)");
  auto s = Struct("t", "Append");
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 2500; ++i) rows.push_back({std::to_string(i)});
  auto other = Second();
  std::map<int, std::string> seen;
  Run(*s, rows, [&](int r) {
    if (r == 998 || r == 999 || r == 1999 || r == 2499) seen[r] = Scalar("select count(*) from t", other.get());
  });
  EXPECT_EQ(seen[998], "0");
  EXPECT_EQ(seen[999], "1000");
  EXPECT_EQ(seen[1999], "2000");
  EXPECT_EQ(seen[2499], "2000");
  EXPECT_EQ(Scalar("select count(*) from t", other.get()), "2500");
}

// The dash in row 2 is the NULLIF text, so v is NULL and breaks NOT NULL. The error starts with
// the statement and its :p1,:p2 placeholders, and rows 1 and 3 stay.
TEST_F(Writer, FailedRowIsReportedWithStatementAndOthersAreKept) {
  Exec("create table t (id INTEGER primary key, v TEXT not null)");
  auto s = Struct("t", "Append");
  s->NullIfs.SetValue("v", "-");
  auto errors = Run(*s, {{"1", "a"}, {"2", "-"}, {"3", "c"}});
  EXPECT_EQ(errors[1].rfind("insert into [t] ([id],[v]) \r\n  values (:p1,:p2) \r\n", 0), 0u) << errors[1];
  EXPECT_NE(errors[1].find("NOT NULL"), std::string::npos);
  EXPECT_EQ(Db("select group_concat(id) from t"), "1,3");
}

// Only id is set, so v is null. The error keeps SQLite's extended NOT NULL code and is marked as a
// row error, not a database-level one.
TEST_F(Writer, RowErrorKeepsSqlitesExtendedCode) {
  Exec("create table t (id INTEGER primary key, v TEXT not null)");
  auto s = Struct("t", "Append");
  auto writer = convert_.CreateWriter();
  writer->SetTableStruct(s.get());
  writer->BeforeWork();
  writer->NewRecord();
  writer->SetValue(0, "1");
  try {
    writer->Write();
    ADD_FAILURE() << "no error";
  } catch (const ESqliteError& e) {
    EXPECT_EQ(e.Code, SQLITE_CONSTRAINT_NOTNULL) << e.what();
    EXPECT_FALSE(e.IsDatabaseLevel());
  }
  // StopWork ends the run without the AfterWork step.
  writer->StopWork();
}

// The load type UPDATE and the key ID match regardless of letter case. The key column id is second
// in the field list. The row with id 9 matches nothing and is no error, and column w stays keep.
TEST_F(Writer, UpdateByKey) {
  Exec("create table t (id INTEGER, v TEXT, w TEXT)");
  Exec("insert into t values (1,'a','keep'),(2,'b','keep')");
  auto s = Struct("t", "UPDATE", {"v", "id"}, "ID");
  auto errors = Run(*s, {{"x", "2"}, {"y", "9"}});
  EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Db("select group_concat(id||v||w, ' ') from t"), "1akeep 2xkeep");
}

// Both an empty key and an unknown one make BeforeWork throw before any row is written, so the
// table is unchanged.
TEST_F(Writer, UpdateWithoutKeyFieldIsRefusedBeforeAnyRow) {
  Exec("create table t (id INTEGER, v TEXT)");
  Exec("insert into t values (1,'a'),(2,'b')");
  for (std::string key : {"", "nope"}) {
    auto s = Struct("t", "Update", {"v"}, key);
    auto writer = convert_.CreateWriter();
    writer->SetTableStruct(s.get());
    try {
      writer->BeforeWork();
      FAIL();
    } catch (const EError& e) {
      EXPECT_NE(std::string(e.what()).find("is not one of the destination fields"), std::string::npos);
    }
  }
  EXPECT_EQ(Db("select group_concat(v) from t"), "a,b");
}

// Table p is matched on its primary key. Table u gets no key from Struct and is matched through
// the unique index on code. rid stays 1, which shows the row was updated in place rather than
// replaced.
TEST_F(Writer, UpsertByPrimaryKeyOrUniqueIndexKeepsUnmappedColumns) {
  Exec("create table p (id INTEGER primary key, v TEXT, extra TEXT)");
  Exec("insert into p values (1,'a','keep')");
  auto s = Struct("p", "Upsert", {"id", "v"}, "id");
  Run(*s, {{"1", "A"}, {"2", "B"}});
  EXPECT_EQ(Db("select group_concat(id||v||ifnull(extra,'-'), ' ') from p"), "1Akeep 2B-");

  Exec("create table u (rid INTEGER primary key autoincrement, code TEXT, v TEXT, extra TEXT)");
  Exec("create unique index ux_code on u (code)");
  Exec("insert into u (code, v, extra) values ('c1','a','keep')");
  auto su = Struct("u", "upsert", {"code", "v"});
  Run(*su, {{"c1", "A"}, {"c2", "B"}});
  EXPECT_EQ(Db("select group_concat(code||v||ifnull(extra,'-'), ' ') from u order by rid"), "c1Akeep c2B-");
  EXPECT_EQ(Db("select rid from u where code='c1'"), "1");
}

// Whatever the table's keys, the update key decides which row a record
// updates, and the counts tell inserted rows from updated ones.
TEST_F(Writer, UpsertFindsRowsByTheUpdateKeyWhateverTheTableHas) {
  // The six shapes are: primary key on id; a separate rowid key with id unique; no constraint at
  // all; a composite unique that does not cover id alone; a WITHOUT ROWID table; and a unique
  // index whose collation differs from the column's.
  const char* tables[] = {
      "create table t (id INTEGER primary key, v TEXT, extra TEXT)",
      "create table t (rid INTEGER primary key, id INTEGER unique, v TEXT, extra TEXT)",
      "create table t (id INTEGER, v TEXT, extra TEXT)",
      "create table t (id INTEGER, v TEXT, extra TEXT, unique (id, v))",
      "create table t (id INT primary key, v TEXT, extra TEXT) without rowid",
      "create table t (id TEXT collate nocase, v TEXT, extra TEXT); create unique index ux on t (id collate binary)",
  };
  for (const char* create : tables) {
    SCOPED_TRACE(create);
    Exec("drop table if exists t");
    conn_->ExecSql(create);
    Exec("insert into t (id, v, extra) values (1, 'a', 'keep')");
    // Each table is loaded twice. The first pass inserts id 2 and updates id 1, and the second
    // updates both, which the write summary must count.
    for (const char* expected :
         {"Upsert: 1 rows inserted, 1 rows updated.", "Upsert: 0 rows inserted, 2 rows updated."}) {
      auto s = Struct("t", "Upsert", {"id", "v"}, "id");
      auto writer = convert_.CreateWriter();
      writer->SetTableStruct(s.get());
      writer->BeforeWork();
      for (const auto& row : std::vector<std::vector<std::string>>{{"1", "A"}, {"2", "B"}}) {
        writer->NewRecord();
        for (size_t i = 0; i < row.size(); ++i) writer->SetValue(static_cast<int>(i), row[i]);
        writer->Write();
      }
      writer->AfterWork();
      EXPECT_EQ(writer->GetWriteSummary(), expected);
      EXPECT_EQ(Db("select group_concat(id||v||ifnull(extra,'-'), ' ') from (select * from t order by id)"),
                "1Akeep 2B-");
    }
  }
}

// An empty column list makes BeforeWork throw, but GetDescription still names the table.
TEST_F(Writer, EmptyFieldListIsRefused) {
  Exec("create table t (a)");
  auto s = Struct("t", "Append");
  s->ColumnNames.clear();
  auto writer = convert_.CreateWriter();
  writer->SetTableStruct(s.get());
  try {
    writer->BeforeWork();
    FAIL();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(), "FieldNames is not init.");
  }
  EXPECT_EQ(writer->GetDescription(), "To Table: [t]");
}

// Whatever the text, even an impossible date or a per-record detect format, the stored value must
// equal what the structure's date parser gives for the same text and format.
TEST_F(Writer, DateTextsAgreeWithTheDateParser) {
  Exec("create table t (d DATETIME)");
  struct {
    const char* format;
    const char* value;
  } cases[] = {{"yyyy-mm-dd hh24:mi:ss", "2024-03-05 07:08:09"},
               {"yyyy-mm-dd hh24:mi:ss", "2024-13-45 25:61:61"},
               {"yyyy-mm-dd hh24:mi:ss", "2024-3-5 7:8:9"},
               {"yyyy-mm-dd hh24:mi:ss", "2024-03-05  07:08:09"},
               {"yyyy-mm-dd hh24:mi:ss", "2024-03-05T07:08:09"},
               {"yyyy-mm-dd", "2024-03-05"},
               {"yyyy-mm-dd", "2024-00-99"},
               {"dd/mm/yyyy", "05/03/2024"},
               {"detect per record", "05/01/2019"}};
  for (auto& c : cases) {
    Exec("delete from t");
    auto s = Struct("t", "Append");
    s->DateFormats.SetValue("d", c.format);
    Run(*s, {{c.value}});
    EXPECT_EQ(Db("select d from t"), s->DateParser()->FormatValue(c.value, c.format)) << c.format << " <- " << c.value;
  }
}

// The appender at error level collects the log of row 2, which breaks the unique k. That log lists
// the row's date values.
TEST_F(Writer, FailedEarlyRowLogsItsDates) {
  Exec("create table t (d DATETIME, k INTEGER unique)");
  TMemoryLogAppender log(0, llError);
  TLog::GetLogger()->AddAppender(&log);
  auto s = Struct("t", "Append");
  auto errors = Run(*s, {{"2024-01-02", "1"}, {"2024-01-03", "1"}});
  TLog::GetLogger()->RemoveAppender(&log);
  EXPECT_NE(errors[1], "");
  EXPECT_NE(log.GetText().find("In TUniDBWriter.Write, All Date: d=>\"2024-01-03\"    "), std::string::npos)
      << log.GetText();
}

TEST_F(Writer, DatabaseFailureIsNoRowErrorAndRollsBackTheOpenBatch) {
  Exec("create table t (a INTEGER)");
  // A 50 ms busy timeout makes the blocked COMMIT fail quickly instead of waiting.
  sqlite3_busy_timeout(FFactory->GetConnection()->Handle(), 50);
  auto s = Struct("t", "Append");
  auto writer = convert_.CreateWriter();
  writer->SetTableStruct(s.get());
  writer->BeforeWork();
  for (int i = 1; i <= 1000; ++i) {
    writer->NewRecord();
    writer->SetValue(0, std::to_string(i));
    writer->Write();
  }
  EXPECT_EQ(writer->CommittedCount(), 1000);
  // A reader's lock lets inserts through but stops the next COMMIT.
  auto other = Second();
  // BEGIN followed by a read gives the second connection a shared lock. Inserts into the writer's
  // open transaction still pass, but the commit at row 2000 is refused.
  other->ExecSql("BEGIN");
  Scalar("select count(*) from t", other.get());
  bool failed = false;
  for (int i = 1001; i <= 2000 && !failed; ++i) {
    writer->NewRecord();
    writer->SetValue(0, std::to_string(i));
    try {
      writer->Write();
    } catch (const EDestinationFailure& e) {
      failed = true;
      EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
      // The low 8 bits of an extended SQLite code hold the primary code, here SQLITE_BUSY.
      EXPECT_EQ(e.Code & 0xFF, SQLITE_BUSY) << e.Code;
    }
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(writer->CommittedCount(), 1000);
  other->ExecSql("ROLLBACK");
  // After the failure StopWork returns false, and only the first committed batch of 1000 rows
  // remains.
  EXPECT_FALSE(writer->StopWork());
  EXPECT_EQ(Db("select count(*) from t"), "1000");
}

// All 1500 rows go into one transaction. The other connection still sees the old rows, and
// StopWork rolls back to them.
TEST_F(Writer, StoppedReplaceKeepsTheOldRows) {
  Exec("create table t (a INTEGER)");
  Exec("insert into t values (100), (101)");
  auto s = Struct("t", "Replace");
  auto writer = convert_.CreateWriter();
  writer->SetTableStruct(s.get());
  writer->BeforeWork();
  for (int i = 1; i <= 1500; ++i) {
    writer->NewRecord();
    writer->SetValue(0, std::to_string(i));
    writer->Write();
  }
  // No commit inside a Replace: another connection still sees the old rows.
  EXPECT_EQ(writer->CommittedCount(), 0);
  EXPECT_EQ(Scalar("select group_concat(a) from t", Second().get()), "100,101");
  EXPECT_TRUE(writer->StopWork());
  EXPECT_EQ(Db("select group_concat(a) from t"), "100,101");
}

// A writer dropped in the middle of a run (its item abandoned by an
// exception) leaves no transaction open on the shared connection: the open
// batch, or the whole Replace, is rolled back.
TEST_F(Writer, DroppedWriterRollsBackItsOpenTransaction) {
  // The writer is destroyed at the end of the block without AfterWork or StopWork. Its open
  // transaction must be rolled back. Append keeps its committed 1000 rows plus the old one, giving
  // 1001, while Replace keeps only the old row.
  for (const char* loadType : {"Append", "Replace"}) {
    SCOPED_TRACE(loadType);
    Exec("drop table if exists t");
    Exec("create table t (a INTEGER)");
    Exec("insert into t values (100)");
    auto s = Struct("t", loadType);
    {
      auto writer = convert_.CreateWriter();
      writer->SetTableStruct(s.get());
      writer->BeforeWork();
      for (int i = 1; i <= 1005; ++i) {
        writer->NewRecord();
        writer->SetValue(0, std::to_string(i));
        writer->Write();
      }
      EXPECT_TRUE(FFactory->GetConnection()->InTransaction());
    }
    EXPECT_FALSE(FFactory->GetConnection()->InTransaction());
    // Append keeps its first committed batch; Replace keeps the old rows.
    EXPECT_EQ(Db("select count(*) from t"), std::string(loadType) == "Append" ? "1001" : "1");
  }
}
