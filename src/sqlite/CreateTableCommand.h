#pragma once
// Runs the "Create Table" dialog for proposed columns. The dialog belongs to
// the window application, which hands it in (SetDialog).
#include <string>

#include "engine/NameValueList.h"

class TCreateTableDialog;
class TDBDictionary;
class TTableCreator;
class TTableCreateHelper;

class TCreateTableCommand {
 public:
  void SetDictionary(TDBDictionary* dictionary) { dictionary_ = dictionary; }
  void SetTableCreator(TTableCreator* creator) { creator_ = creator; }
  void SetCreateHelper(TTableCreateHelper* helper) { helper_ = helper; }
  // Not owned; none by default.
  void SetDialog(TCreateTableDialog* dialog) { dialog_ = dialog; }
  TDBDictionary* Dictionary() const { return dictionary_; }
  TTableCreator* TableCreator() const { return creator_; }
  TTableCreateHelper* CreateHelper() const { return helper_; }

  // Proposals shown in the dialog: the helper's proposed columns, or its
  // plain field names with the creator's default column type.
  const TNameValueList& ProposedColumns() const { return proposed_; }
  // False without a dialog.
  bool ShowForSource();
  const std::string& GetTableName() const { return tableName_; }
  void SetTableName(std::string name) { tableName_ = std::move(name); }

 private:
  TNameValueList proposed_;
  TTableCreateHelper* helper_ = nullptr;
  TTableCreator* creator_ = nullptr;
  TDBDictionary* dictionary_ = nullptr;
  TCreateTableDialog* dialog_ = nullptr;
  std::string tableName_;
};
