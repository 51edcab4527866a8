/*
 * Builds SQLite-specific SQL text: identifier quoting, an upsert made of INSERT with ON CONFLICT,
 * and a LIMIT clause appended to a statement.
 */
#include "sqlite/SqliteDBHelper.h"

#include "infra/StrUtil.h"

std::string TSqliteDBHelper::QuoteName(std::string_view name) const {
  bool hasBracket = name.find_first_of("[]") != std::string_view::npos;
  // Examples: order becomes [order], [order] stays as it is, and a]b becomes "a]b".
  if (!hasBracket) return "[" + std::string(name) + "]";
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']' &&
      name.substr(1, name.size() - 2).find(']') == std::string_view::npos)
    return std::string(name);
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string TSqliteDBHelper::GetUpsertSql(std::string_view schema, std::string_view table,
                                          const std::vector<std::string>& values,
                                          const std::vector<std::string>& fields, std::string_view key) const {
  std::string sql = "INSERT INTO " + GetQualifiedName(schema, table) + " (" + QuoteNames(fields) + ")\r\nVALUES (";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) sql += ",";
    sql += values[i];
  }
  std::string_view k = Trim(key);
  // The key names the constraint that decides which row is updated; without
  // one any unique constraint does.
  sql += ")\r\nON CONFLICT" + (k.empty() ? std::string() : "(" + QuoteName(k) + ")") + " DO ";
  std::string set;
  for (const std::string& f : fields) {
    if (!k.empty() && SameText(f, k)) continue;
    if (!set.empty()) set += ",";
    std::string q = QuoteName(f);
    set += q + "=excluded." + q;
  }
  // When the key is the only field there is nothing to set, so DO NOTHING keeps the existing row.
  sql += set.empty() ? "NOTHING" : "UPDATE SET " + set;
  return sql;
}

std::string TSqliteDBHelper::AddLimit(std::string_view statement, int count) const {
  // Example: ("select * from t", 10) gives "select * from t limit 10".
  return std::string(statement) + " limit " + std::to_string(count);
}
