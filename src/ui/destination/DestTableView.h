#pragma once
// The table rows of the Target page: the table with New and Refresh, the
// load type with its update key, and the SQL script file instead of loading.
#include <memory>
#include <string>
#include <vector>

#include "ui/wizard/DataConvertView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TCreateTableDialog;
class TDBObjectFactory;
class TDBDictionary;
class TDestTableCreator;
class TDestTableUIPackage;
class TFileNameEdit;
class TQuickImportChildPlan;
class TSourceOptions;

class TDestTableView : public TDataConvertView {
  Q_OBJECT
 public:
  // db may be null (no table lists, no New).
  TDestTableView(TPrompts& prompts, TDestTableUIPackage& package, TDBObjectFactory* db);
  ~TDestTableView() override;

  void SwitchSchema(const std::string& schema);
  const std::string& Schema() const { return FSchema; }
  // Ignoring case; nothing selected when absent. Refills the update keys.
  void SelectTable(const std::string& name);
  void SelectLoadType(const std::string& loadType);
  void SelectUpdateKey(const std::string& key);
  void SetSaveToSql(bool save);
  void SetSqlFileName(const std::string& name);
  void SetEncoding(const std::string& encoding);

  std::string TableName() const;
  std::string LoadType() const;
  std::string UpdateKey() const;
  bool SaveToSql() const;
  std::string SqlFileName() const;
  std::string Encoding() const;
  TDBDictionary* Dictionary() const { return FDictionary; }
  // What modal windows of the page are shown over.
  QWidget* Window() const;

  // The source the New button creates a table for.
  void SetSourceOptions(TSourceOptions* source);
  // The "Create Table" dialog that New shows (tests answer it themselves).
  void SetCreateTableDialog(std::unique_ptr<TCreateTableDialog> dialog);
  void NewTable();
  void RefreshTables();
  bool Validate() override;
  // The source's item was renamed: the table of that name, if any.
  void PreselectTable(const std::string& itemName);

  // "Child Tables" array mode: the child tables the run fills (those of the
  // table found by their foreign keys) and those the source's arrays need
  // but the database lacks, judged by the source's first records.
  std::vector<std::string> ChildTables() const;
  std::vector<std::string> MissingChildTables();

 private:
  void FillTables();
  void FillUpdateKeys();
  void TableChanged();
  void LoadTypeChanged();
  void SaveToSqlChanged();
  void ShowUpdateKey();
  void ShowChildTables();
  // The plan of the source's first records; read again when the source changed.
  const TQuickImportChildPlan* SamplePlan();

  QComboBox* FTable;
  QComboBox* FLoadType;
  QLabel* FUpdateKeyLabel;
  QComboBox* FUpdateKey;
  QCheckBox* FSaveToSql;
  TFileNameEdit* FSqlFile;
  QComboBox* FEncoding;
  QLabel* FChildTables;  // may be absent
  std::string FSchema;
  TDBDictionary* FDictionary = nullptr;
  TSourceOptions* FSource = nullptr;
  std::unique_ptr<TDestTableCreator> FCreator;
  std::unique_ptr<TCreateTableDialog> FCreateDialog;
  std::unique_ptr<TQuickImportChildPlan> FSamplePlan;
  std::string FSampleKey;
};
