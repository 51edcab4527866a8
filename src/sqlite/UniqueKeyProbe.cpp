#include "sqlite/UniqueKeyProbe.h"

#include "sqlite/SqliteQuery.h"

bool TUniqueKeyProbe::CoversExactly(TSqliteConnection* connection, const std::string& table,
                                    const std::string& column) {
  TSqliteQuery q(connection);
  // True when the primary key has exactly one column and it is the column, or a unique non-partial
  // index has exactly that one column; for a key (a, b), asking about a counts 2, so false.
  q.SetSql(
      "select (select count(*) = 1 and max(name = :c collate nocase) from pragma_table_info(:t) where pk > 0)"
      " or exists (select 1 from pragma_index_list(:t) l where l.\"unique\" and not l.partial"
      " and (select count(*) = 1 and max(name = :c collate nocase) from pragma_index_info(l.name)))");
  q.ParamByName("t").SetAsString(table);
  q.ParamByName("c").SetAsString(column);
  q.Open();
  // An empty result counts as false; the flag comes back as the text "1".
  const bool covered = !q.Eof() && q.ValueText(0) == "1";
  q.Close();
  return covered;
}

bool TUniqueKeyProbe::IsIndexed(TSqliteConnection* connection, const std::string& table, const std::string& column) {
  TSqliteQuery q(connection);
  // Only seqno 0 counts: in an index on (b, a), a sits at 1 and does not match.
  q.SetSql(
      "select exists (select 1 from pragma_index_list(:t) l, pragma_index_info(l.name) i"
      " where i.seqno = 0 and i.name = :c collate nocase)");
  q.ParamByName("t").SetAsString(table);
  q.ParamByName("c").SetAsString(column);
  q.Open();
  const bool indexed = !q.Eof() && q.ValueText(0) == "1";
  q.Close();
  return indexed;
}

bool TUniqueKeyProbe::IsWithoutRowid(TSqliteConnection* connection, const std::string& table) {
  TSqliteQuery q(connection);
  q.SetSql("select exists (select 1 from pragma_table_list where name = :t and wr)");
  q.ParamByName("t").SetAsString(table);
  q.Open();
  const bool withoutRowid = !q.Eof() && q.ValueText(0) == "1";
  q.Close();
  return withoutRowid;
}
