#include "sqlite/SqlScan.h"

std::size_t SkipSqlQuoted(std::string_view sql, std::size_t i) {
  const char close = sql[i] == '[' ? ']' : sql[i];
  ++i;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}
