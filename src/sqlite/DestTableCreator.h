#pragma once
// Creates the destination table for the fields of a source: proposes a
// column per source field and shows the "Create Table" dialog.
#include <memory>
#include <string>

#include "sqlite/CreateTableCommand.h"
#include "sqlite/TableCreateHelper.h"
#include "sqlite/TableCreator.h"

class TSourceOptions;
class TSqlExecutor;
class TDBDictionary;

class TDestTableCreator {
 public:
  TDestTableCreator(const std::string& kind, TDBDictionary* dictionary, TSqlExecutor* executor);
  ~TDestTableCreator();

  void SetSchema(std::string schema) { FSchema = std::move(schema); }
  void SetSourceOptions(TSourceOptions* options) { FSourceOptions = options; }
  bool CreateForSource();
  std::string GetTableName() const { return FCommand->GetTableName(); }
  TCreateTableCommand& Command() { return *FCommand; }
  // The window's "Create Table" dialog; not owned, none by default.
  void SetDialog(TCreateTableDialog* dialog) { FCommand->SetDialog(dialog); }
  TTableCreateHelper& CreateHelper() { return *FHelper; }
  TTableCreator& TableCreator() { return *FCreator; }

 private:
  std::string FKind;
  std::string FSchema;
  TSourceOptions* FSourceOptions = nullptr;
  std::unique_ptr<TCreateTableCommand> FCommand;
  std::unique_ptr<TTableCreator> FCreator;
  std::unique_ptr<TTableCreateHelper> FHelper;
};
