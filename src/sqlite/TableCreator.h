#pragma once
// Builds and runs CREATE TABLE and CREATE INDEX statements from a table
// description, and checks and normalises table, column and index names.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infra/Object.h"
#include "sqlite/FieldInfo.h"
#include "sqlite/TableInfo.h"

class TDBHelper;
class TSqlExecutor;

class TTableCreator : public TObject {
 public:
  ~TTableCreator() override;

  virtual void BeforeExecute() {}
  virtual void AfterExecute() {}
  virtual std::unique_ptr<TDBHelper> CreateDBHelper() = 0;
  virtual std::string GetQualifiedTableName();
  virtual std::string GetColumnType(const std::string& type) { return type; }
  // Of the current column.
  virtual std::string GetDefaultClause() = 0;
  virtual std::string GetAutoIncrementClause() = 0;
  virtual std::string GetTableSuffix() { return {}; }
  virtual bool UsesTableScopedIndexNames() { return true; }
  virtual void FillTypeList() = 0;
  virtual void FillLobTypeList() = 0;
  virtual void SetExecutor(TSqlExecutor* executor) { executor_ = executor; }
  virtual int GetMaxTableNameLength() { return 255; }
  virtual int GetMaxFieldNameLength() { return 255; }
  virtual std::string AdjustName(const std::string& name) { return name; }
  virtual bool SupportsAutoIncrement() { return false; }
  virtual bool SupportsDefault() { return true; }
  virtual bool SupportsNotNull() { return true; }
  virtual bool SupportsIndexes() { return true; }

  void SetTableInfo(TTableInfo* info) { tableInfo_ = info; }
  TTableInfo* TableInfo() const { return tableInfo_; }
  bool Execute();
  void Build();
  bool Run();
  std::string GetSqlText() const;
  const std::string& CreateSql() const { return createSql_; }
  const std::vector<std::string>& Statements() const { return statements_; }

  std::string NormalizeTableName(std::string_view text);
  std::string NormalizeFieldName(std::string_view text);
  std::string NormalizeIndexName(std::string_view name);
  std::string CheckTableName(std::string_view name);
  std::string CheckFieldName(std::string_view name);
  std::string CheckIndexName(std::string_view name);

  const std::string& DefaultColumnType() const { return defaultColumnType_; }
  const std::vector<std::string>& TypeList() const { return typeList_; }
  const std::vector<std::string>& FieldTypeModes() const { return fieldTypeModes_; }
  const std::vector<std::string>& LobTypeList() const { return lobTypeList_; }
  TDBHelper* Helper() const { return helper_.get(); }

 protected:
  TTableCreator();
  // Runs the construction steps that need the subclass's slots; every
  // subclass constructor calls it last.
  void Initialize();
  const TFieldInfo& CurrentColumn() const { return column_; }
  std::string defaultColumnType_;
  std::vector<std::string> typeList_;
  std::vector<std::string> lobTypeList_;

 private:
  std::string Normalize(std::string_view text, bool field, int limit);
  std::string CheckName(std::string_view name, const char* what, int limit);
  // An identifier that SQLite reads without quoting stays as it is.
  std::string SafeName(const std::string& name) const;

  std::string createSql_;
  std::vector<std::string> statements_;
  std::vector<std::string> quoteChars_;
  std::vector<std::string> forbiddenChars_;
  std::vector<std::string> replacedChars_;
  std::vector<std::string> fullWidthChars_;
  TTableInfo* tableInfo_ = nullptr;
  TFieldInfo column_;
  TSqlExecutor* executor_ = nullptr;
  std::unique_ptr<TDBHelper> helper_;
  std::vector<std::string> usedColumnNames_;
  std::vector<std::string> fieldTypeModes_;
};
