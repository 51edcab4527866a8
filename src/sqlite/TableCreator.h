/*
 * An abstract creator: subclasses fill the pure virtual slots (helper, default and auto-increment
 * clauses, type lists), while the base keeps the built CREATE text, the statement list, the
 * name-cleaning tables and the column being processed. The table description and the executor are
 * held as raw pointers, so callers keep them alive; the DB helper is owned here. Table and field
 * names are capped at 255 characters. Every Supports* answer is fixed except auto-increment, which
 * subclasses may turn on.
 */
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

  // Returns a new helper whose ownership passes to the caller.
  virtual std::unique_ptr<TDBHelper> CreateDBHelper() = 0;
  virtual std::string GetQualifiedTableName();
  // Of the current column.
  virtual std::string GetDefaultClause() = 0;
  virtual std::string GetAutoIncrementClause() = 0;
  virtual bool UsesTableScopedIndexNames() { return true; }
  virtual void FillTypeList() = 0;
  virtual void FillLobTypeList() = 0;
  // Stored without ownership; the executor must outlive this creator's use of it.
  void SetExecutor(TSqlExecutor* executor) { FExecutor = executor; }
  int GetMaxTableNameLength() const { return 255; }
  int GetMaxFieldNameLength() const { return 255; }
  virtual bool SupportsAutoIncrement() { return false; }
  bool SupportsDefault() const { return true; }
  bool SupportsNotNull() const { return true; }
  bool SupportsIndexes() const { return true; }

  // Stored without ownership, like the executor.
  void SetTableInfo(TTableInfo* info) { FTableInfo = info; }
  TTableInfo* TableInfo() const { return FTableInfo; }
  bool Execute();
  void Build();
  bool Run();
  std::string GetSqlText() const;
  const std::string& CreateSql() const { return FCreateSql; }
  const std::vector<std::string>& Statements() const { return FStatements; }

  std::string NormalizeTableName(std::string_view text);
  std::string NormalizeFieldName(std::string_view text);
  std::string NormalizeIndexName(std::string_view name);
  std::string CheckTableName(std::string_view name);
  std::string CheckFieldName(std::string_view name);
  std::string CheckIndexName(std::string_view name);

  const std::string& DefaultColumnType() const { return FDefaultColumnType; }
  const std::vector<std::string>& TypeList() const { return FTypeList; }
  const std::vector<std::string>& FieldTypeModes() const { return FFieldTypeModes; }
  const std::vector<std::string>& LobTypeList() const { return FLobTypeList; }
  TDBHelper* Helper() const { return FHelper.get(); }

 protected:
  // Protected, so only subclasses construct a creator.
  TTableCreator();
  // Runs the construction steps that need the subclass's slots; every
  // subclass constructor calls it last.
  void Initialize();
  // The column currently being processed, which the per-column clause slots such as
  // GetDefaultClause read.
  const TFieldInfo& CurrentColumn() const { return FColumn; }
  std::string FDefaultColumnType;
  std::vector<std::string> FTypeList;
  std::vector<std::string> FLobTypeList;

 private:
  std::string Normalize(std::string_view text, bool field, int limit);
  std::string CheckName(std::string_view name, const char* what, int limit);
  // An identifier that SQLite reads without quoting stays as it is.
  std::string SafeName(const std::string& name) const;

  std::string FCreateSql;
  std::vector<std::string> FStatements;
  std::vector<std::string> FQuoteChars;
  std::vector<std::string> FForbiddenChars;
  std::vector<std::string> FReplacedChars;
  std::vector<std::string> FFullWidthChars;
  TTableInfo* FTableInfo = nullptr;
  TFieldInfo FColumn;
  TSqlExecutor* FExecutor = nullptr;
  std::unique_ptr<TDBHelper> FHelper;
  std::vector<std::string> FUsedColumnNames;
  std::vector<std::string> FFieldTypeModes;
};
