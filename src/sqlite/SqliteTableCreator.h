/*
 * Tells TTableCreator how SQLite builds tables. Auto-increment columns carry the key inline, and
 * index names are not table-scoped, so NormalizeIndexName appends the table name.
 */
#pragma once
#include "sqlite/TableCreator.h"

class TSqliteTableCreator : public TTableCreator {
 public:
  TSqliteTableCreator();
  std::unique_ptr<TDBHelper> CreateDBHelper() override;
  // " DEFAULT '<text>' " with quotation marks inside the text doubled.
  std::string GetDefaultClause() override;
  std::string GetAutoIncrementClause() override { return " PRIMARY KEY AUTOINCREMENT"; }
  bool UsesTableScopedIndexNames() override { return false; }
  void FillTypeList() override;
  void FillLobTypeList() override;
  bool SupportsAutoIncrement() override { return true; }
};
