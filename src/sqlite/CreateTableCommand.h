#pragma once
// Runs the "Create Table" dialog for proposed columns. The dialog belongs to
// the window application, which hands it in (SetDialog).
#include <string>

#include "engine/NameValueList.h"

class TCreateTableDialog;
class TSourceOptions;
class TDBDictionary;
class TTableCreator;
class TTableCreateHelper;

class TCreateTableCommand {
 public:
  void SetDictionary(TDBDictionary* dictionary) { FDictionary = dictionary; }
  void SetTableCreator(TTableCreator* creator) { FCreator = creator; }
  void SetCreateHelper(TTableCreateHelper* helper) { FHelper = helper; }
  // Not owned; none by default.
  void SetDialog(TCreateTableDialog* dialog) { FDialog = dialog; }
  TDBDictionary* Dictionary() const { return FDictionary; }
  TTableCreator* TableCreator() const { return FCreator; }
  TTableCreateHelper* CreateHelper() const { return FHelper; }
  // The source the table is made for (not owned; none for an empty table):
  // the dialog may read all of its records to choose the column types.
  void SetSourceOptions(TSourceOptions* options) { FSourceOptions = options; }
  TSourceOptions* SourceOptions() const { return FSourceOptions; }

  // Proposals shown in the dialog: the helper's proposed columns, or its
  // plain field names with the creator's default column type.
  const TNameValueList& ProposedColumns() const { return FProposed; }
  // False without a dialog.
  bool ShowForSource();
  const std::string& GetTableName() const { return FTableName; }
  void SetTableName(std::string name) { FTableName = std::move(name); }

 private:
  TNameValueList FProposed;
  TTableCreateHelper* FHelper = nullptr;
  TTableCreator* FCreator = nullptr;
  TDBDictionary* FDictionary = nullptr;
  TCreateTableDialog* FDialog = nullptr;
  TSourceOptions* FSourceOptions = nullptr;
  std::string FTableName;
};
