/*
 * Adapts the generic dictionary to SQLite, which has no schemas, so the schema list and the
 * default schema are both empty.
 */
#pragma once
#include "sqlite/UniDBDictionary.h"

class TSqliteDBDictionary : public TUniDBDictionary {
 public:
  void GetConstraints(const std::string& schema, const std::string& table, TTableInfo& info) override;
  std::vector<std::string> GetSchemas() override { return {}; }
  std::string GetDefaultSchema() override { return {}; }
  // Without "sqlite_sequence".
  std::vector<std::string> GetTables(const std::string& schema) override;
  // The primary-key columns in key order.
  std::vector<std::string> GetUniqueIndexFields(const std::string& schema, const std::string& table) override;
};
