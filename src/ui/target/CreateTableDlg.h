#pragma once
// "Create Table": the columns and indexes of a new table, the CREATE TABLE
// text it will run, and the creation itself; also shows an existing table's
// structure, view only.
#include <QDialog>
#include <string>

#include "ui/target/CreateTableRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;
class QPushButton;
class QsciScintilla;
class TDBDictionary;
class TNameValueList;
class TTableCreator;
class TTargetPrompts;

class TCreateTableDlg : public QDialog {
  Q_OBJECT
 public:
  // dictionary may be null (no schema list).
  TCreateTableDlg(TTableCreator& creator, TDBDictionary* dictionary, TTargetPrompts& prompts,
                  QWidget* parent = nullptr);
  // The creator outlives the dialog: it must not keep pointing at our table description.
  ~TCreateTableDlg() override;

  // The rows for the source's proposed columns (name=type).
  void FillFromProposals(const TNameValueList& proposals, const std::string& tableName, const std::string& schema);
  // An existing table's structure; nothing can be changed.
  void ShowViewOnly(const TTableInfo& info);

  void SetFieldTypeMode(const QString& mode);
  void ViewSql();
  void ViewForm();
  bool Validate();
  // OK: in view-only mode closes; otherwise validates and creates.
  void Confirm();
  void InsertColumn();
  void DeleteColumn();
  void InsertIndex();
  void DeleteIndex();

  TTableInfo TableInfo() const;
  // The statement text shown by View SQL.
  QString SqlText() const;
  std::string TableName() const;
  bool Created() const { return FCreated; }
  bool ViewOnly() const { return FViewOnly; }
  TCreateColumnsModel& Columns() { return *FColumns; }
  TCreateIndexesModel& Indexes() { return *FIndexes; }

 private:
  void BuildLayout();
  void SetUpFromCreator();
  void ShowProblem(const TCreateTableProblem& problem);

  TTableCreator& FCreator;
  TDBDictionary* FDictionary;
  TTargetPrompts& FPrompts;
  TCreateColumnsModel* FColumns;
  TCreateIndexesModel* FIndexes;
  QLabel* FSchemaLabel;
  QComboBox* FSchema;
  QLineEdit* FTableName;
  QComboBox* FFieldTypeMode;
  QTabWidget* FPages;
  QTableView* FColumnsGrid;
  QTableView* FIndexesGrid;
  QWidget* FDesignPanel;
  QsciScintilla* FSqlPanel;
  QToolButton* FChangeView;
  QList<QToolButton*> FEditButtons;
  TTableInfo FInfo;  // what the creator reads; it keeps no copy
  bool FCreated = false;
  bool FViewOnly = false;
};
