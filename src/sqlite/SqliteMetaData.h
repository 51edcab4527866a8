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
  explicit TSqliteMetaData(TSqliteConnection* connection) : FConnection(connection) {}

  void SetKind(std::string kind) { FKind = std::move(kind); }
  void SetRestriction(std::string_view name, std::string value);
  void ClearRestrictions() { FRestrictions.clear(); }

  void Open();
  bool Eof() const { return FRow >= FRows.size(); }
  void Next() { ++FRow; }
  void Close();
  const std::vector<std::string>& FieldNames() const { return FNames; }
  // Empty for an unknown column.
  std::string AsString(std::string_view fieldName) const;

 private:
  std::string Restriction(std::string_view name) const;
  void AddRow(std::vector<std::string> row) { FRows.push_back(std::move(row)); }
  void OpenTables();
  void OpenColumns();
  void OpenIndexes();
  void OpenIndexColumns();
  TSqliteConnection* FConnection;
  std::string FKind;
  std::map<std::string, std::string> FRestrictions;
  std::vector<std::string> FNames;
  std::vector<std::vector<std::string>> FRows;
  size_t FRow = 0;
};
