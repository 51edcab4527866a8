#pragma once
// Runs the "Create Table" dialog for proposed columns. The dialog belongs to
// the window application, which installs it through DialogHook; the hook
// fills the table description from the proposals, lets the user edit it
// and runs the table creator, returning whether a table was created.
#include <functional>
#include <string>

#include "engine/NameValueList.h"

class TDBDictionary;
class TTableCreator;
class TTableCreateHelper;

class TCreateTableCommand {
 public:
  void SetDictionary(TDBDictionary* dictionary) { dictionary_ = dictionary; }
  void SetTableCreator(TTableCreator* creator) { creator_ = creator; }
  void SetCreateHelper(TTableCreateHelper* helper) { helper_ = helper; }
  TDBDictionary* Dictionary() const { return dictionary_; }
  TTableCreator* TableCreator() const { return creator_; }
  TTableCreateHelper* CreateHelper() const { return helper_; }

  // Proposals shown in the dialog: the helper's proposed columns, or its
  // plain field names with the creator's default column type.
  const TNameValueList& ProposedColumns() const { return proposed_; }
  bool ShowForSource();
  const std::string& GetTableName() const { return tableName_; }
  void SetTableName(std::string name) { tableName_ = std::move(name); }

  static inline std::function<bool(TCreateTableCommand&)> DialogHook;

 private:
  TNameValueList proposed_;
  TTableCreateHelper* helper_ = nullptr;
  TTableCreator* creator_ = nullptr;
  TDBDictionary* dictionary_ = nullptr;
  std::string tableName_;
};
