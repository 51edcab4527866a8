#pragma once
// Catalogue answers read like a result set: kind "Tables", "Columns",
// "Indexes" or "IndexColumns" plus restrictions ("TABLE_TYPE",
// "TABLE_NAME", ...). Built from sqlite_master and the table_info,
// index_list and index_info pragmas with the names bound, never spliced.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sqlite/SqliteConnection.h"

class TSqliteMetaData {
 public:
  explicit TSqliteMetaData(TSqliteConnection* connection) : connection_(connection) {}

  void SetKind(std::string kind) { kind_ = std::move(kind); }
  void SetRestriction(std::string_view name, std::string value);
  void ClearRestrictions() { restrictions_.clear(); }

  void Open();
  bool Eof() const { return row_ >= rows_.size(); }
  void Next() { ++row_; }
  void Close();
  const std::vector<std::string>& FieldNames() const { return names_; }
  // Empty for an unknown column.
  std::string AsString(std::string_view fieldName) const;

 private:
  std::string Restriction(std::string_view name) const;
  void AddRow(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
  void OpenTables();
  void OpenColumns();
  void OpenIndexes();
  void OpenIndexColumns();
  TSqliteConnection* connection_;
  std::string kind_;
  std::map<std::string, std::string> restrictions_;
  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> rows_;
  size_t row_ = 0;
};
