#pragma once
// Answers about the structure of the open database: tables, views,
// columns with their types, keys and indexes, standard statements.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NameValueList.h"
#include "infra/Object.h"
#include "sqlite/TableInfo.h"

class TSqliteConnection;
class TDBHelper;

class TDBDictionary : public TObject {
 public:
  TDBDictionary();
  ~TDBDictionary() override;

  // Keeps the connection and creates the DB helper of its provider.
  void SetConnection(TSqliteConnection* connection);
  TSqliteConnection* Connection() const { return FConnection; }
  TDBHelper* Helper() const { return FHelper.get(); }

  virtual void GetIndexes(const std::string& schema, const std::string& table, TTableInfo& info);
  virtual void GetConstraints(const std::string& /*schema*/, const std::string& /*table*/, TTableInfo& /*info*/) {}
  virtual std::string PrepareName(const std::string& name) { return name; }
  virtual std::string GetConnectionText() = 0;
  virtual std::vector<std::string> GetSchemas() = 0;
  virtual std::string GetDefaultSchema() = 0;
  virtual std::vector<std::string> GetTables(const std::string& schema) = 0;
  virtual std::vector<std::string> GetViews(const std::string& schema) = 0;
  // name=database type for every column.
  virtual TNameValueList GetDBFieldTypes(const std::string& schema, const std::string& table);
  virtual std::unique_ptr<TTableInfo> GetTableInfo(const std::string& schema, const std::string& table);
  virtual std::vector<std::string> GetUniqueIndexFields(const std::string& schema, const std::string& table);
  virtual std::string GetDropTableSql(const std::string& schema, const std::string& table);

  std::string GetQualifiedName(const std::string& schema, const std::string& table) const;
  std::string GetSelectAllSql(const std::string& schema, const std::string& table) const;
  std::string GetCountSql(const std::string& schema, const std::string& table) const;
  // Never raises: a failing probe yields the names found so far.
  std::vector<std::string> GetFieldNames(const std::string& schema, const std::string& table);
  void GetColumns(const std::string& schema, const std::string& table, TTableInfo& info);
  bool SupportsSchemas() const;
  std::string GetDatabase() const;
  bool UseRecordCount(std::string_view statement) const;

 private:
  TSqliteConnection* FConnection = nullptr;
  std::unique_ptr<TDBHelper> FHelper;
};
