#pragma once
// "Create Table": the columns and indexes of a new table, the CREATE TABLE
// text it will run, and the creation itself; also shows an existing table's
// structure, view only.
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/destination/CreateTableRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QThread;
class QTimer;
class TDataReader;
struct TScannedColumn;
class QTabWidget;
class QTableView;
class QToolButton;
class QPushButton;
class QsciScintilla;
class TDBDictionary;
class TNameValueList;
class TTableCreator;
class TPrompts;
class TQuickImportChildPlan;

class TCreateTableDlg : public QDialog {
  Q_OBJECT
 public:
  // dictionary may be null (no schema list).
  TCreateTableDlg(TTableCreator& creator, TDBDictionary* dictionary, TPrompts& prompts, QWidget* parent = nullptr);
  // The creator outlives the dialog: it must not keep pointing at our table description.
  ~TCreateTableDlg() override;

  // The rows for the source's proposed columns (name=type).
  void FillFromProposals(const TNameValueList& proposals, const std::string& tableName, const std::string& schema);
  // An existing table's structure; nothing can be changed.
  void ShowViewOnly(const TTableInfo& info);

  // "Scan all records": a reader over every record of the source, made
  // when the scan starts and opened on the worker thread; without one the
  // button stays hidden.
  using TReaderMaker = std::function<std::unique_ptr<TDataReader>()>;
  void SetScanSource(TReaderMaker maker);
  // The pass the command line makes over every record, on a worker thread;
  // when it ends the column types follow it (ScanEnded is emitted).
  void ScanAllRecords();
  void StopScan();
  bool Scanning() const { return FScanThread != nullptr; }
  // The scan starts once the dialog is on the screen (placed as usual).
  void ScanWhenShown() { FScanWhenShown = true; }

  // "Child Tables" array mode: the scan also designs the child tables (as
  // the one-command import does); the "Statements" page lists them after
  // the table's own, and OK creates them all in one transaction.
  void SetChildTables(bool on);
  bool ChildTables() const { return FChildMode; }
  // The table's statements, then its child tables' (CREATE TABLE, CREATE
  // INDEX), parents first.
  std::vector<std::string> Statements();
  // The child tables the statements make, parents first.
  std::vector<std::string> ChildTableNames() const;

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

 signals:
  void ScanEnded();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScanFinished();
  void ShowScanProgress();
  void BuildLayout();
  void SetUpFromCreator();
  void ShowProblem(const TCreateTableProblem& problem);
  bool HasChildTables() const;
  // After the scan: the rowid gets a name for the children to refer to.
  void AddParentKey();
  void RefreshStatements();
  void CreateWithChildTables();

  TTableCreator& FCreator;
  TDBDictionary* FDictionary;
  TPrompts& FPrompts;
  TCreateColumnsModel* FColumns;
  TCreateIndexesModel* FIndexes;
  QLabel* FSchemaLabel;
  QComboBox* FSchema;
  QLineEdit* FTableName;
  QComboBox* FFieldTypeMode;
  QTabWidget* FPages;
  QTableView* FColumnsGrid;
  QTableView* FIndexesGrid;
  QListWidget* FStatementList;
  QWidget* FDesignPanel;
  QsciScintilla* FSqlPanel;
  QToolButton* FChangeView;
  QList<QToolButton*> FEditButtons;
  QPushButton* FScanAll;
  QPushButton* FStopScan;
  QProgressBar* FScanProgress;
  QLabel* FScanStatus;
  QTimer* FScanTimer;
  TReaderMaker FScanSource;
  QThread* FScanThread = nullptr;
  // Shared with the scan's worker thread; its result is read once it ended.
  std::atomic<bool> FScanStopping{false};
  std::atomic<std::int64_t> FScanned{0};
  std::vector<TScannedColumn> FScanResult;
  std::string FScanError;
  bool FScanStopped = false;
  // The worker's plan while it scans; the dialog's once it ended.
  std::unique_ptr<TQuickImportChildPlan> FScanPlan;
  std::unique_ptr<TQuickImportChildPlan> FChildPlan;
  bool FChildMode = false;
  bool FScanWhenShown = false;
  TTableInfo FInfo;  // what the creator reads; it keeps no copy
  bool FCreated = false;
  bool FViewOnly = false;
};
