#pragma once
// Whether a column alone identifies a row by the table's own rules: its
// primary key, or a unique index without a WHERE clause, is exactly it.
// That is what INSERT ... ON CONFLICT(column) needs.
#include <string>

class TSqliteConnection;

class TUniqueKeyProbe {
 public:
  static bool CoversExactly(TSqliteConnection* connection, const std::string& table, const std::string& column);
  // Some index (unique or not) starts with the column, so finding a row by
  // it needs no pass over the whole table.
  static bool IsIndexed(TSqliteConnection* connection, const std::string& table, const std::string& column);
  // A WITHOUT ROWID table: an insert leaves no row id to tell it from an update.
  static bool IsWithoutRowid(TSqliteConnection* connection, const std::string& table);
};
