/*
 * Checks how TSqliteTableCreator turns a TTableInfo into SQL and how that SQL runs. It covers
 * column types, defaults, primary keys, indexes, duplicate and odd names, and the default-type
 * setting. Each test fills a table description with AddColumn, calls SetTableInfo and then Build,
 * and reads CreateSql or Statements. Some tests then attach a TUniSqlExecutor and call Run against
 * the fixture's database. The last tests cover the TTableCreateHelper type proposals and how
 * TCreateTableCommand hands them to a dialog.
 */
#include "TestDb.h"
#include "engine/NameValueList.h"
#include "infra/Settings.h"
#include "sqlite/CreateTableCommand.h"
#include "sqlite/CreateTableDialog.h"
#include "sqlite/SqliteDBDictionary.h"
#include "sqlite/SqliteTableCreator.h"
#include "sqlite/TableCreateHelper.h"
#include "sqlite/UniSqlExecutor.h"

namespace {
// Every column gets a primary-key and an autoincrement mark. The type and the default are set only
// when they are non-empty, so an empty type leaves the creator to pick its default column type,
// which is NVARCHAR(255) in the tests below.
void AddColumn(TTableInfo& t, const std::string& name, const std::string& type, bool pk = false, bool autoInc = false,
               const std::string& def = "") {
  t.ColumnNames.push_back(name);
  if (!type.empty()) t.Types.SetValue(name, type);
  t.PrimaryKeys.SetValue(name, TTableInfo::Mark(pk));
  t.AutoIncrements.SetValue(name, TTableInfo::Mark(autoInc));
  if (!def.empty()) t.Defaults.SetValue(name, def);
}
}  // namespace

using TableCreator = TTempDbTest;

// With a single autoincrement key, the key is written inline as PRIMARY KEY AUTOINCREMENT and no
// separate constraint line follows. The default text is quoted.
TEST_F(TableCreator, AutoIncrementKeyAndDefault) {
  TTableInfo t;
  t.TableName = "orders";
  AddColumn(t, "id", "INTEGER", true, true);
  AddColumn(t, "note", "TEXT", false, false, "n/a");
  TSqliteTableCreator c;
  c.SetTableInfo(&t);
  c.Build();
  EXPECT_EQ(c.CreateSql(),
            "create table [orders] (\r\n"
            "[id] INTEGER not null  PRIMARY KEY AUTOINCREMENT,\r\n"
            "[note] TEXT DEFAULT 'n/a' \r\n"
            ")");
}

// Two key columns give no inline PRIMARY KEY. They give a trailing CONSTRAINT pk_<table> line
// instead. Column b has no type and falls back to NVARCHAR(255), and the apostrophe in the default
// is doubled.
TEST_F(TableCreator, CompositeKeyConstraintAndQuotedDefault) {
  TTableInfo t;
  t.TableName = "t";
  AddColumn(t, "a", "INTEGER", true);
  AddColumn(t, "b", "", true);
  AddColumn(t, "c", "TEXT", false, false, "it's");
  TSqliteTableCreator c;
  c.SetTableInfo(&t);
  c.Build();
  EXPECT_EQ(c.CreateSql(),
            "create table [t] (\r\n"
            "[a] INTEGER not null ,\r\n"
            "[b] NVARCHAR(255) not null ,\r\n"
            "[c] TEXT DEFAULT 'it''s' ,\r\n"
            "CONSTRAINT pk_t PRIMARY KEY([a],[b])\r\n"
            ")");
  // The statement runs and the default keeps its quotation mark.
  TUniSqlExecutor exec(conn_.get());
  // Build has already produced the statements; Run only executes them through this executor.
  c.SetExecutor(&exec);
  EXPECT_TRUE(c.Run());
  // Column c is left out of the insert, so the stored value comes from the DEFAULT clause.
  Exec("insert into t (a, b) values (1, 2)");
  EXPECT_EQ(Scalar("select c from t"), "it's");
}

// Four indexes are described, but only three statements are expected. Plain names gain a _orders
// suffix, for example ix becomes ix_orders. The on_key index starts with the key column id and
// yields no statement.
TEST_F(TableCreator, IndexNamesAndSkippedKeyIndexes) {
  TTableInfo t;
  t.TableName = "orders";
  AddColumn(t, "id", "INTEGER", true);
  AddColumn(t, "a", "TEXT");
  AddColumn(t, "b", "TEXT");
  t.IndexKinds.SetValue("ix", "NON_UNIQUE");
  t.IndexColumns.SetValue("ix", "a");
  t.IndexKinds.SetValue("ix_orders", "UNIQUE");
  t.IndexColumns.SetValue("ix_orders", "a,b");
  t.IndexKinds.SetValue("orders_ix", "NON_UNIQUE");
  t.IndexColumns.SetValue("orders_ix", "b");
  t.IndexKinds.SetValue("on_key", "UNIQUE");
  t.IndexColumns.SetValue("on_key", "id,a");
  TSqliteTableCreator c;
  c.SetTableInfo(&t);
  c.Build();
  // This ordering shows that statements do not follow the order in which the indexes were added.
  ASSERT_EQ(c.Statements().size(), 3u);
  EXPECT_EQ(c.Statements()[0], "create index ix_orders on [orders] ([a])");
  // Same normalised name as the first one: renamed with a random suffix.
  EXPECT_EQ(c.Statements()[1].rfind("create unique index ix_ord_", 0), 0u) << c.Statements()[1];
  // The name orders_ix still gains the suffix even though it already starts with the table name.
  EXPECT_EQ(c.Statements()[2], "create index orders_ix_orders on [orders] ([b])");
  TUniSqlExecutor exec(conn_.get());
  c.SetExecutor(&exec);
  EXPECT_TRUE(c.Run());
  TSqliteDBDictionary d;
  d.SetConnection(conn_.get());
  auto info = d.GetTableInfo("", "orders");
  // Reading the table back finds three indexes, so the renamed index did not collide with
  // ix_orders.
  EXPECT_EQ(info->IndexKinds.Count(), 3);
}

// Duplicates are matched without regard to letter case. Each duplicate keeps its own spelling and
// gets _N, where N is its 1-based position among the equal names: name_2, then NAME_3.
TEST_F(TableCreator, DuplicateColumnNamesAreNumbered) {
  TTableInfo t;
  t.TableName = "d";
  AddColumn(t, "Name", "TEXT");
  AddColumn(t, "name", "");
  AddColumn(t, "NAME", "");
  TSqliteTableCreator c;
  c.SetTableInfo(&t);
  c.Build();
  EXPECT_EQ(c.CreateSql(),
            "create table [d] (\r\n[Name] TEXT,\r\n[name_2] NVARCHAR(255),\r\n[NAME_3] NVARCHAR(255)\r\n)");
}

// Field and table normalisation can differ for the same input. For example, items.item.name gives
// item_name as a field but items_item_name as a table.
TEST_F(TableCreator, NameNormalisationAndChecks) {
  TSqliteTableCreator c;
  struct {
    const char* in;
    const char* field;
    const char* table;
  } cases[] = {
      {"Price (USD)", "Price_USD", "Price_USD"},
      {"items.item.name", "item_name", "items_item_name"},
      {"user.name", "user_name", "user_name"},
      {" [a\"b] ", "ab", "ab"},
      {"x-y.yz", "x_yz", "x_y_yz"},
      {"a<br>b|c$", "a_b_c", "a_b_c"},
      {"\xEF\xBC\x88q\xEF\xBC\x89", "_q_", "_q_"},
  };
  for (auto& k : cases) {
    EXPECT_EQ(c.NormalizeFieldName(k.in), k.field) << k.in;
    EXPECT_EQ(c.NormalizeTableName(k.in), k.table) << k.in;
  }
  // The Check functions return an empty string when the name passes and a message otherwise. The
  // message quotes the characters that were rejected, here the parenthesis and the space.
  EXPECT_EQ(c.CheckTableName("ok_name"), "");
  EXPECT_EQ(c.CheckTableName("a(b c"), "Table Name can not contain char \" (    \".");
  // A 256-character name is one over the 255 limit.
  EXPECT_EQ(c.CheckFieldName(std::string(256, 'x')), "Field Name length can not > 255.");
  EXPECT_EQ(c.CheckIndexName("i.x"), "Index Name can not contain char \" .  \".");
}

// The setting is global. It is cleared again at the end, which is why the second creator falls
// back to the built-in NVARCHAR(255).
TEST_F(TableCreator, DefaultFieldTypeSettingReplacesBuiltInDefault) {
  TSettings::SetDefaultFieldType("TEXT");
  TSqliteTableCreator c;
  EXPECT_EQ(c.DefaultColumnType(), "TEXT");
  // With TEXT set as the default, the list of type choices offers nvarchar(255) and clob.
  EXPECT_EQ(c.FieldTypeModes(), (std::vector<std::string>{"nvarchar(255)", "clob"}));
  TTableCreateHelper h;
  TNameValueList cols;
  cols.Add("s", "ftString");
  cols.Add("i", "ftInteger");
  h.ProposeTypes(cols, "Sqlite");
  EXPECT_EQ(h.ProposedColumns().Value("s"), "TEXT");
  // Later tests rely on this reset to get the built-in default type.
  TSettings::SetDefaultFieldType("");
  TSqliteTableCreator plain;
  EXPECT_EQ(plain.DefaultColumnType(), "NVARCHAR(255)");
}

// This test uses no fixture, so it needs no database and no temporary home folder.
TEST(TableCreateHelper, ProposalsByDetectedType) {
  TTableCreateHelper h;
  TNameValueList cols;
  for (const char* t : {"ftInteger", "ftFloat", "ftDateTime", "ftTimeStamp", "ftMemo", "ftString", "ftSmallint",
                        "ftLargeint", "ftBoolean", "ftWideMemo"})
    cols.Add(std::string("c_") + t, t);
  // The database type is spelled SQLite here and Sqlite elsewhere, and both get SQLite proposals.
  // Proposals come back in the order the columns were added.
  h.ProposeTypes(cols, "SQLite");
  std::vector<std::string> got;
  for (const auto& [name, type] : h.ProposedColumns()) got.push_back(type);
  EXPECT_EQ(got, (std::vector<std::string>{"integer", "double", "datetime", "timestamp", "text", "varchar(255)",
                                           "varchar(255)", "bigint", "boolean", "varchar(255)"}));
}

// The plain names include an empty one, which becomes Field_1, and case-insensitive repeats, which
// become A_2 and a_3. The numbers come from each name's position in the list.
TEST_F(TableCreator, DialogProposalsFromPlainNames) {
  TTableCreateHelper h;
  h.DefaultTableName = "orders";
  h.PlainFieldNames = {"a", "", "A", "a"};
  TSqliteTableCreator c;
  TCreateTableCommand cmd;
  cmd.SetTableCreator(&c);
  cmd.SetCreateHelper(&h);
  // Without a dialog, ShowForSource returns false and nothing is created.
  EXPECT_FALSE(cmd.ShowForSource());  // no dialog: nothing created, nobody asked
  // The stub dialog records the proposed name=type lines and accepts by returning true.
  struct TDialog : TCreateTableDialog {
    std::vector<std::string> Seen;
    bool Run(TCreateTableCommand& command) override {
      Seen = command.ProposedColumns().ToLines();
      return true;
    }
  } dialog;
  cmd.SetDialog(&dialog);
  EXPECT_TRUE(cmd.ShowForSource());
  const std::vector<std::string>& seen = dialog.Seen;
  EXPECT_EQ(cmd.GetTableName(), "orders");
  EXPECT_EQ(seen, (std::vector<std::string>{"a=NVARCHAR(255)", "Field_1=NVARCHAR(255)", "A_2=NVARCHAR(255)",
                                            "a_3=NVARCHAR(255)"}));
}
