/*
 * Tests TSqlCreator. They cover its static parameter naming, the statement it builds for each load
 * type of a TTableStruct, its empty-date and NULLIF rules, and how it writes literals into a
 * statement template. The fixture attaches a table struct for "orders" with columns id and name.
 * Tests then change fields of that struct after attaching it, and the statement text follows those
 * changes on the next call.
 */
#include <clocale>

#include "TestDb.h"
#include "engine/DataReader.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "sqlite/SqlCreator.h"
#include "valueparse/DateFormatParser.h"

TEST(ParamNames, NamingRules) {
  // Each name gets the prefix "p_" and the suffix "_0". Characters other than letters and digits
  // become "_", and a name that clashes with an earlier one gets "_001" added.
  auto n = TSqlCreator::MakeParamNames(
      {"order id", "order-id", "a.b", "a-b", std::string(40, 'x'), "x/y.z", "p(1)\r\n", "A.B"});
  EXPECT_EQ(n[0], "p_order_id_0");
  EXPECT_EQ(n[1], "p_order_id_0_001");
  EXPECT_EQ(n[2], "p_a_b_0");
  EXPECT_EQ(n[3], "p_a_b_0_001");
  // A long name is cut so the whole parameter is 30 characters: 2 for "p_", 26 letters and 2 for
  // "_0".
  EXPECT_EQ(n[4], "p_" + std::string(26, 'x') + "_0");
  EXPECT_EQ(n[4].size(), 30u);
  // Text from the "/" on is dropped.
  EXPECT_EQ(n[5], "p_x_0");
  EXPECT_EQ(n[6], "p_p_1__0");
  // "A.B" becomes p_A_B_0, which clashes with p_a_b_0 regardless of case, and then with
  // p_a_b_0_001, so it is suffixed twice.
  EXPECT_EQ(n[7], "p_A_B_0_001_001");
  auto longer = TSqlCreator::MakeParamNames({std::string(40, 'y'), std::string(41, 'y'), std::string(42, 'y')});
  // Cut to the same 30 characters, the 41- and 42-letter names clash with the first, so the base
  // shrinks to 24 letters to fit "_001" or "_002": 2 + 24 + 4 = 30.
  EXPECT_EQ(longer[1], "p_" + std::string(24, 'y') + "_001");
  EXPECT_EQ(longer[2], "p_" + std::string(24, 'y') + "_002");
}

class SqlCreator : public TTempDbTest {
 protected:
  void SetUp() override {
    TTempDbTest::SetUp();
    // The C locale keeps locale-dependent number and date conversions the same on every machine.
    setlocale(LC_ALL, "C");
    s_.SetDBType("Sqlite");
    s_.TableName = "orders";
    s_.ColumnNames = {"id", "name"};
    c_.SetTableStruct(&s_);
  }
  TTableStruct s_;
  TSqlCreator c_;
};

TEST_F(SqlCreator, StatementsByLoadType) {
  // Any load type other than update or upsert yields an insert; parameters are numbered by column
  // position.
  for (const char* lt : {"Append", "Replace", "anything"}) {
    s_.LoadType = lt;
    EXPECT_EQ(c_.GetStatement(), "insert into [orders] ([id],[name]) \r\n  values (:p1,:p2) ");
  }
  s_.LoadType = "UPDATE";
  // The key matches the column regardless of case, and the key column moves from the SET list to
  // the WHERE clause.
  s_.Keys = "ID";
  EXPECT_EQ(c_.GetStatement(), "update [orders] set [name]=:p2\r\nwhere [id]=:p1 ");
  s_.LoadType = "Upsert";
  EXPECT_EQ(c_.GetStatement(),
            "INSERT INTO [orders] ([id],[name])\r\nVALUES (:p1,:p2)\r\n"
            "ON CONFLICT([ID]) DO UPDATE SET [name]=excluded.[name]");
  // No unique constraint of exactly the key: update by key, insert when
  // nothing changed.
  c_.SetUpsertByConflict(false);
  EXPECT_EQ(c_.GetStatement(), "update [orders] set [name]=:p2\r\nwhere [id]=:p1 ");
  EXPECT_EQ(c_.GetInsertWhenUnchangedSql(),
            "insert into [orders] ([id],[name]) \r\n  select :p1,:p2 where changes() = 0 ");
  c_.SetUpsertByConflict(true);
  EXPECT_EQ(c_.GetDeleteAllSql(), "delete from [orders]");
  EXPECT_EQ(c_.GetTruncateSql(), "truncate table [orders]");
  s_.LoadType = "update";
  s_.Keys = "missing";
  // A key that names no column of the table throws instead of producing a statement.
  EXPECT_THROW(c_.GetStatement(), EError);
}

TEST_F(SqlCreator, EmptyDatesAndNullIf) {
  for (const char* v : {"", "-", "--", "null", "1899-12-31", "1899-12-31 00:00:00", "1900-01-01", "1900-01-01 00:00:00",
                        "0000-00-00 00:00:00.0", "00-00-0000", "0/0/0 0:0:0.0", "n/A"})
    EXPECT_TRUE(TSqlCreator::IsEmptyDate(v)) << v;
  // The check is case-sensitive: "null" counts as empty, "NULL" does not.
  EXPECT_FALSE(TSqlCreator::IsEmptyDate("NULL"));
  EXPECT_FALSE(TSqlCreator::IsEmptyDate("1900-01-02"));
  // NULLIF texts match exactly; a null matches by its kind.
  s_.NullIfs.SetValue("name", "none");
  EXPECT_TRUE(c_.IsNullIf("name", "none"));
  EXPECT_FALSE(c_.IsNullIf("name", "NONE"));
  EXPECT_TRUE(c_.IsNullIf("id", NullValue()));
  EXPECT_FALSE(c_.IsNullIf("id", "null"));
  EXPECT_FALSE(c_.IsNullIf("id", ""));
}

TEST_F(SqlCreator, LiteralsPerFieldGroup) {
  s_.ColumnNames = {"d", "b", "n", "s", "s2"};
  s_.FieldTypes = {{"d", ftDateTime}, {"b", ftBoolean}, {"n", ftFloat}, {"s", ftString}, {"s2", ftString}};
  s_.DateFormats.SetValue("d", "dd/mm/yyyy");
  s_.NullIfs.SetValue("s2", "none");
  s_.LoadType = "Append";
  // The template is built once, and each case binds into it with a fresh creator, so no binding
  // carries over to the next case.
  const std::string tpl = c_.GetStatement();
  struct {
    int index;
    const char* value;
    const char* literal;
  } cases[] = {
      {0, "0000-00-00 00:00:00.0", "null"},
      {0, "1/2/2019", "'2019-2-1'"},
      {0, "x'y", "'x''y'"},
      {1, "yes", "1"},
      {1, "", "null"},
      {2, "(12)", "12"},
      {2, "N/A", "null"},
      {2, "12,345", "12345"},
      {3, "it's", "'it''s'"},
      {3, "a'&b\r\nc", "'a''&b\r\nc'"},
      {3, "null", "'null'"},
      {4, "none", "null"},
      {4, "NONE", "'NONE'"},
      {3, ":p_s2_0", "':p_s2_0'"},
  };
  for (auto& k : cases) {
    TSqlCreator fresh;
    fresh.SetTableStruct(&s_);
    fresh.Prepare();
    std::string out = fresh.BindLiteral(tpl, k.index, k.value);
    std::string ph = ":" + fresh.GetParamName(k.index);
    size_t at = tpl.find(ph);
    // Only the placeholder is replaced, so the literal starts where the placeholder stood. Its
    // length is the output size minus the template size without the placeholder: for example, a
    // 6-character placeholder replaced by null shrinks the text by 2, giving length 4.
    EXPECT_EQ(out.substr(at, out.size() - (tpl.size() - ph.size())), k.literal) << k.value;
  }
  // A null, unlike the text "null", is written as the literal null.
  TSqlCreator fresh;
  fresh.SetTableStruct(&s_);
  fresh.Prepare();
  EXPECT_NE(fresh.BindLiteral(tpl, 3, NullValue()).find(",null,"), std::string::npos);
}

TEST_F(SqlCreator, PlaceholderInsideAnEarlierLiteralIsLeftAlone) {
  s_.ColumnNames = {"a", "b"};
  s_.LoadType = "Append";
  std::string sql = c_.GetStatement();
  // The bound text contains placeholder-like words; the next bind must replace only the real
  // placeholder outside the quotes, not the text inside them or the longer name :p_b_0x.
  sql = c_.BindLiteral(sql, 0, "see :p_b_0 and :p_b_0x");
  sql = c_.BindLiteral(sql, 1, "x");
  EXPECT_EQ(sql, "insert into [orders] ([a],[b]) \r\n  values ('see :p_b_0 and :p_b_0x','x') ");
}

TEST_F(SqlCreator, NumberLiteralThatIsNotANumberIsRefused) {
  s_.ColumnNames = {"n"};
  s_.FieldTypes = {{"n", ftInteger}};
  s_.LoadType = "Append";
  std::string sql = c_.GetStatement();
  // A value for an integer field that is not a number throws rather than being written unquoted.
  EXPECT_THROW(c_.BindLiteral(sql, 0, "1); drop table orders; --"), EError);
}
