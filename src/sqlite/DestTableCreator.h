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

  void SetSchema(std::string schema) { schema_ = std::move(schema); }
  void SetSourceOptions(TSourceOptions* options) { sourceOptions_ = options; }
  bool CreateForSource();
  std::string GetTableName() const { return command_->GetTableName(); }
  TCreateTableCommand& Command() { return *command_; }
  // The window's "Create Table" dialog; not owned, none by default.
  void SetDialog(TCreateTableDialog* dialog) { command_->SetDialog(dialog); }
  TTableCreateHelper& CreateHelper() { return *helper_; }
  TTableCreator& TableCreator() { return *creator_; }

 private:
  std::string kind_;
  std::string schema_;
  TSourceOptions* sourceOptions_ = nullptr;
  std::unique_ptr<TCreateTableCommand> command_;
  TSqlExecutor* executor_;
  std::unique_ptr<TTableCreator> creator_;
  std::unique_ptr<TTableCreateHelper> helper_;
};
