#pragma once
// Whether a column alone identifies a row by the table's own rules: its
// primary key, or a unique index without a WHERE clause, is exactly it.
// That is what INSERT ... ON CONFLICT(column) needs.
#include <string>

class TSqliteConnection;

class TUniqueKeyProbe {
 public:
  static bool CoversExactly(TSqliteConnection* connection, const std::string& table, const std::string& column);
};
