/*
 * Checks how TSqliteDBHelper quotes names and builds SQL pieces: a limit clause, an escaped text
 * literal and upserts.
 */
#include <gtest/gtest.h>

#include "infra/Exception.h"
#include "sqlite/SqliteDBHelper.h"

TEST(SqliteDialect, QuoteNameForms) {
  TSqliteDBHelper h;
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"orders", "[orders]"}, {"[orders]", "[orders]"}, {"a]b", "\"a]b\""},          {"a[b", "\"a[b\""},
               {"[a]b]", "\"[a]b]\""}, {"x\"]", "\"x\"\"]\""},   {"two words", "[two words]"}};
  for (auto& c : cases) EXPECT_EQ(h.QuoteName(c.in), c.out) << c.in;
  // Blank parts are trimmed, and an empty schema is left out.
  EXPECT_EQ(h.GetQualifiedName(" ", " t "), "[t]");
  EXPECT_EQ(h.GetQualifiedName("main", "t"), "[main].[t]");
  EXPECT_EQ(h.QuoteNames({"a", "b"}), "[a],[b]");
  EXPECT_EQ(h.EscapeText("it's"), "it''s");
  EXPECT_EQ(h.AddLimit("select 1", 5), "select 1 limit 5");
  EXPECT_EQ(h.GetCommitCount(), 1000);
  EXPECT_EQ(h.GetStringToDateFunction(ftDate), "");
}

TEST(SqliteDialect, UpsertUpdatesEveryMappedNonKeyColumn) {
  TSqliteDBHelper h;
  // Every mapped column except the key is updated. The key matches in any case, so "ID" skips id
  // and only v is set.
  EXPECT_EQ(h.GetUpsertSql("", "t", {":p_id_0", ":p_v_0"}, {"id", "v"}, "ID"),
            "INSERT INTO [t] ([id],[v])\r\nVALUES (:p_id_0,:p_v_0)\r\n"
            "ON CONFLICT([ID]) DO UPDATE SET [v]=excluded.[v]");
  // When the key is the only column, the conflict does nothing.
  EXPECT_EQ(h.GetUpsertSql("", "t", {":p_id_0"}, {"id"}, "id"),
            "INSERT INTO [t] ([id])\r\nVALUES (:p_id_0)\r\nON CONFLICT([id]) DO NOTHING");
  // Without a key any unique constraint decides.
  EXPECT_EQ(h.GetUpsertSql("", "t", {":p_v_0"}, {"v"}, ""),
            "INSERT INTO [t] ([v])\r\nVALUES (:p_v_0)\r\nON CONFLICT DO UPDATE SET [v]=excluded.[v]");
}
