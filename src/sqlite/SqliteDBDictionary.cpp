#include "sqlite/SqliteDBDictionary.h"

#include "infra/Log.h"
#include "infra/StrUtil.h"
#include "sqlite/SqliteQuery.h"

void TSqliteDBDictionary::GetConstraints(const std::string& schema, const std::string& table, TTableInfo& info) {
  TLog::GetLogger()->Info("TSqliteDBDictionary.GetConstraints: " + schema + "." + table);
  std::string lastKey;
  {
    TSqliteQuery q(Connection());
    q.SetSql("select name, pk from pragma_table_info(:t)");
    q.ParamByName("t").SetAsString(table);
    for (q.Open(); !q.Eof(); q.Next()) {
      // pk is "0" for a column outside the primary key, otherwise the column's 1-based position in
      // the key; that position is stored as the value.
      std::string pk(q.ValueText(1));
      if (pk == "0") continue;
      lastKey = q.ValueText(0);
      info.PrimaryKeys.SetValue(lastKey, pk);
    }
  }
  // A table with no primary-key column skips the sequence lookup; otherwise only the last key
  // column read can be marked auto-increment.
  if (lastKey.empty()) return;
  try {
    TSqliteQuery q(Connection());
    q.SetSql("SELECT COUNT(1) c FROM sqlite_sequence WHERE name=:t");
    q.ParamByName("t").SetAsString(table);
    q.Open();
    if (q.AsInteger("c") > 0) info.AutoIncrements.SetValue(lastKey, TTableInfo::kTrue);
  } catch (const std::exception& e) {
    TLog::GetLogger()->Info(std::string("TSqliteDBDictionary.GetConstraints: ") + e.what());
  }
}

std::vector<std::string> TSqliteDBDictionary::GetTables(const std::string& schema) {
  std::vector<std::string> names = TUniDBDictionary::GetTables(schema);
  // The comparison ignores case.
  std::erase_if(names, [](const std::string& n) { return SameText(n, "sqlite_sequence"); });
  return names;
}

std::vector<std::string> TSqliteDBDictionary::GetUniqueIndexFields(const std::string& schema,
                                                                   const std::string& table) {
  TLog::GetLogger()->Info("TSqliteDBDictionary.GetUniqueIndexFields: " + schema + "." + table);
  std::vector<std::string> names;
  TSqliteQuery q(Connection());
  q.SetSql("select name, pk from pragma_table_info(:t)");
  q.ParamByName("t").SetAsString(table);
  for (q.Open(); !q.Eof(); q.Next())
    if (q.ValueText(1) != "0") names.emplace_back(q.ValueText(0));
  return names;
}
