/*
 * Runs the "Create Table" dialog: two grids edit the column and index models, a form or SQL view
 * shows the design, and OK validates and creates the table through the table creator. The creator
 * gets a pointer to FInfo, which is rebuilt from the grids before each Build or Execute. An
 * optional scan reads every source record on a QThread; the worker shares only FScanned,
 * FScanStopping and the scan results, and ScanFinished applies them on the dialog's thread. In
 * child mode the scan also plans child tables, and creation then runs all statements in one
 * transaction.
 */
#include "ui/destination/CreateTableDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/ChildTablesDesign.h"
#include "app/QuickImportChildPlan.h"
#include "app/QuickImportTypeScan.h"
#include "engine/ChildRows.h"
#include "engine/DataReader.h"
#include "engine/NameValueList.h"
#include "infra/StrUtil.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteTableCreator.h"
#include "sqlite/SqliteTransaction.h"
#include "sqlite/TableCreator.h"
#include "ui/common/Prompts.h"
#include "ui/destination/ComboDelegate.h"
#include "ui/sqleditor/ConnectionWork.h"
#include "ui/widgets/CodeView.h"
#include "ui/widgets/GridLook.h"

namespace {
// The first entry of the field type mode combo. Choosing it hands an empty type to ApplyTypeMode,
// which restores each row's detected type.
const char* const kAutoDetect = "Auto Detect";
// The third tab is visible only in child mode outside view-only, and its list is rebuilt each time
// it is opened.
constexpr int kStatementsTab = 2;

// Drops every carriage return and any trailing spaces or control characters. "CREATE TABLE t
// (a)\r\n" becomes "CREATE TABLE t (a)", so a ";" can follow each statement directly.
std::string WithoutCr(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  while (!out.empty() && static_cast<unsigned char>(out.back()) <= ' ') out.pop_back();
  return out;
}

QStringList ToQt(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& s : list) out << QString::fromStdString(s);
  return out;
}

// The hint doubles as tooltip and accessible name, since the visible text is only "+" or "-".
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAccessibleName(hint);
  return b;
}

// The grid beside its insert and delete buttons.
QWidget* GridPage(QTableView* grid, QToolButton* insert, QToolButton* remove) {
  auto* page = new QWidget;
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(insert);
  buttons->addWidget(remove);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(grid, 1);
  layout->addLayout(buttons);
  return page;
}

// Matches without regard to case; a text not in the list sets index -1, which leaves nothing
// selected.
void SelectFirst(QComboBox* combo, const std::string& text) {
  const int i = combo->findText(QString::fromStdString(text), Qt::MatchFixedString);
  combo->setCurrentIndex(i);
}
}  // namespace

// BuildLayout must come first, because SetUpFromCreator sets delegates, widths and combo items on
// the widgets it creates.
TCreateTableDlg::TCreateTableDlg(TTableCreator& creator, TDBDictionary* dictionary, TPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      FCreator(creator),
      FDictionary(dictionary),
      FPrompts(prompts),
      FColumns(new TCreateColumnsModel(this)),
      FIndexes(new TCreateIndexesModel(this)) {
  setObjectName("CreateTableDlg");
  setWindowTitle("Create Table");
  resize(644, 388);
  BuildLayout();
  SetUpFromCreator();
}

// The creator may still point at FInfo, which dies with the dialog. A running scan is stopped
// through FScanStopping, which the worker checks at its next progress report, and is waited for
// because the worker writes members of this object.
TCreateTableDlg::~TCreateTableDlg() {
  FCreator.SetTableInfo(nullptr);
  if (FScanThread) {
    FScanStopping = true;
    FScanThread->wait();
    delete FScanThread;
  }
}

void TCreateTableDlg::BuildLayout() {
  FSchemaLabel = new QLabel("Schema", this);
  FSchema = new QComboBox(this);
  FSchema->setObjectName("cbbSchema");
  FTableName = new QLineEdit(this);
  FTableName->setObjectName("edtTableName");
  FFieldTypeMode = new QComboBox(this);
  FFieldTypeMode->setObjectName("cbbFieldTypeMode");
  auto* form = new QFormLayout;
  form->addRow(FSchemaLabel, FSchema);
  form->addRow("&Table Name", FTableName);
  form->addRow("&Field Type ", FFieldTypeMode);

  FColumnsGrid = new QTableView(this);
  FColumnsGrid->setObjectName("grdColumns");
  FColumnsGrid->setAccessibleName("Columns");
  FColumnsGrid->setModel(FColumns);
  FIndexesGrid = new QTableView(this);
  FIndexesGrid->setObjectName("grdIndexes");
  FIndexesGrid->setAccessibleName("Indexes");
  FIndexesGrid->setModel(FIndexes);
  for (QTableView* grid : {FColumnsGrid, FIndexesGrid}) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    KeepHeadersWhole(grid);
  }
  auto* insertColumn = SpeedButton(this, "btnInsertColumn", "+", "Insert Column");
  auto* deleteColumn = SpeedButton(this, "btnDeleteColumn", "-", "Delete Column");
  auto* insertIndex = SpeedButton(this, "btnInsertIndex", "+", "Insert Index");
  auto* deleteIndex = SpeedButton(this, "btnDeleteIndex", "-", "Delete Index");
  FEditButtons = {insertColumn, deleteColumn, insertIndex, deleteIndex};
  connect(insertColumn, &QToolButton::clicked, this, &TCreateTableDlg::InsertColumn);
  connect(deleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::DeleteColumn);
  connect(insertIndex, &QToolButton::clicked, this, &TCreateTableDlg::InsertIndex);
  connect(deleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::DeleteIndex);

  FPages = new QTabWidget(this);
  FPages->setObjectName("pgcTable");
  FPages->addTab(GridPage(FColumnsGrid, insertColumn, deleteColumn), "Columns");
  FPages->addTab(GridPage(FIndexesGrid, insertIndex, deleteIndex), "Indexes");
  FStatementList = new QListWidget(this);
  FStatementList->setObjectName("lstStatements");
  FStatementList->setAccessibleName("Statements");
  FStatementList->setFont(QFont("Courier New"));
  FStatementList->setAlternatingRowColors(true);
  FStatementList->setWordWrap(true);
  FPages->addTab(FStatementList, "Statements");
  FPages->setTabVisible(kStatementsTab, false);
  // The statements depend on the current grids, so they are rebuilt whenever their tab becomes
  // current.
  connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == kStatementsTab) RefreshStatements();
  });

  FDesignPanel = new QWidget(this);
  FDesignPanel->setObjectName("pnlDesign");
  auto* design = new QVBoxLayout(FDesignPanel);
  design->setContentsMargins(0, 0, 0, 0);
  design->addLayout(form);
  design->addWidget(FPages, 1);

  FSqlPanel = NewCodeView(this, "sql", true);
  FSqlPanel->setObjectName("memSql");
  FSqlPanel->setAccessibleName("SQL");
  FSqlPanel->hide();

  FChangeView = new QToolButton(this);
  FChangeView->setObjectName("btnChangeView");
  FChangeView->setText("View Form");
  FChangeView->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(FChangeView);
  connect(menu->addAction("View SQL"), &QAction::triggered, this, &TCreateTableDlg::ViewSql);
  connect(menu->addAction("View Form"), &QAction::triggered, this, &TCreateTableDlg::ViewForm);
  FChangeView->setMenu(menu);
  // The main part of the button switches to whichever view is hidden; the menu picks one directly.
  connect(FChangeView, &QToolButton::clicked, this, [this] { FSqlPanel->isHidden() ? ViewSql() : ViewForm(); });
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  connect(ok, &QPushButton::clicked, this, &TCreateTableDlg::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FScanAll = new QPushButton("Scan all records", this);
  FScanAll->setObjectName("btnScanAll");
  FScanAll->setToolTip("Read every record of the source to choose the column types");
  FScanAll->hide();
  FStopScan = new QPushButton("Stop", this);
  FStopScan->setObjectName("btnStopScan");
  FStopScan->hide();
  FScanProgress = new QProgressBar(this);
  FScanProgress->setObjectName("pbScan");
  // A 0..0 range makes the bar show as busy, since the record total is unknown.
  FScanProgress->setRange(0, 0);
  FScanProgress->setMaximumWidth(120);
  FScanProgress->hide();
  FScanStatus = new QLabel(this);
  FScanStatus->setObjectName("lblScan");
  // Wrapped rather than widening the dialog: a window resized just after it
  // appeared can land in a corner of the screen.
  FScanStatus->setWordWrap(true);
  // The worker must not touch widgets, so the count it writes into FScanned is polled here every
  // 100 ms.
  FScanTimer = new QTimer(this);
  FScanTimer->setInterval(100);
  connect(FScanTimer, &QTimer::timeout, this, &TCreateTableDlg::ShowScanProgress);
  connect(FScanAll, &QPushButton::clicked, this, &TCreateTableDlg::ScanAllRecords);
  connect(FStopScan, &QPushButton::clicked, this, &TCreateTableDlg::StopScan);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FChangeView);
  bottom->addWidget(FScanAll);
  bottom->addWidget(FStopScan);
  bottom->addWidget(FScanProgress);
  bottom->addWidget(FScanStatus, 1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FDesignPanel, 1);
  layout->addWidget(FSqlPanel, 1);
  layout->addLayout(bottom);
}

void TCreateTableDlg::SetUpFromCreator() {
  // The type list is read once and captured by value, so the delegate returns the same copy at
  // each edit. The type column is editable, so a type outside the list can be typed.
  const QStringList types = ToQt(FCreator.TypeList());
  FColumnsGrid->setItemDelegateForColumn(TCreateColumnsModel::clmType,
                                         new TComboDelegate([types] { return types; }, true, this));
  FIndexesGrid->setItemDelegateForColumn(TCreateIndexesModel::clmKind, new TComboDelegate(
                                                                           [] {
                                                                             return QStringList{"UNIQUE", "NON_UNIQUE"};
                                                                           },
                                                                           false, this));
  // Columns and the Indexes tab that the creator cannot use are hidden rather than removed, so the
  // model's column numbers stay the same.
  FColumnsGrid->setColumnHidden(TCreateColumnsModel::clmAutoIncrement, !FCreator.SupportsAutoIncrement());
  FColumnsGrid->setColumnHidden(TCreateColumnsModel::clmDefault, !FCreator.SupportsDefault());
  FColumnsGrid->setColumnHidden(TCreateColumnsModel::clmNotNull, !FCreator.SupportsNotNull());
  FPages->setTabVisible(1, FCreator.SupportsIndexes());
  // Names and types get room; the other columns are as wide as their headers.
  const int widths[] = {112, 100, 1, 1, 1, 1};
  for (int c = 0; c < TCreateColumnsModel::kColumnCount; ++c) FColumnsGrid->setColumnWidth(c, widths[c]);
  FIndexesGrid->setColumnWidth(TCreateIndexesModel::clmName, 160);
  FIndexesGrid->setColumnWidth(TCreateIndexesModel::clmColumns, 220);
  KeepHeadersWhole(FColumnsGrid);
  KeepHeadersWhole(FIndexesGrid);

  FFieldTypeMode->addItem(kAutoDetect);
  FFieldTypeMode->addItems(ToQt(FCreator.FieldTypeModes()));
  // Connected after the items are added: adding the first item to an empty combo makes it current
  // and emits currentTextChanged, which would otherwise call SetFieldTypeMode during setup.
  connect(FFieldTypeMode, &QComboBox::currentTextChanged, this, &TCreateTableDlg::SetFieldTypeMode);

  // When the schema row is hidden, the combo stays empty and TableInfo passes an empty schema.
  const bool schemas = FDictionary && FDictionary->SupportsSchemas();
  FSchemaLabel->setVisible(schemas);
  FSchema->setVisible(schemas);
  if (schemas) {
    FSchema->addItems(ToQt(FDictionary->GetSchemas()));
    SelectFirst(FSchema, FDictionary->GetDefaultSchema());
  }
}

void TCreateTableDlg::FillFromProposals(const TNameValueList& proposals, const std::string& tableName,
                                        const std::string& schema) {
  // Any earlier indexes are cleared; only the column rows come from the proposals.
  FIndexes->SetRows({});
  FColumns->SetRows(ProposedColumnRows(FCreator, proposals));
  {
    // The blocker keeps the mode reset from calling SetFieldTypeMode, so the freshly proposed
    // types stay as they are.
    const QSignalBlocker block(FFieldTypeMode);
    FFieldTypeMode->setCurrentText(kAutoDetect);
  }
  FPages->setCurrentIndex(0);
  FTableName->setText(QString::fromStdString(FCreator.NormalizeTableName(tableName)));
  SelectFirst(FSchema, schema);
}

// The button shows only when a maker is set and the dialog is not view-only. The maker is called
// at each scan to get a new reader.
void TCreateTableDlg::SetScanSource(TReaderMaker maker) {
  FScanSource = std::move(maker);
  FScanAll->setVisible(FScanSource && !FViewOnly);
}

namespace {
// Thrown from the progress callback to leave Scan at once when a stop is asked for. The worker
// catches it and records FScanStopped.
struct TScanStopped {};
}  // namespace

void TCreateTableDlg::ScanAllRecords() {
  // Only one scan runs at a time, and without a source there is nothing to read.
  if (FScanThread || !FScanSource) return;
  std::shared_ptr<TDataReader> reader;
  // The reader is made on the dialog's thread. If that throws, the message is shown and no thread
  // starts.
  try {
    reader = FScanSource();
  } catch (const std::exception& e) {
    FPrompts.Inform(this, e.what());
    return;
  }
  // The shared scan state is reset before the worker starts, so ScanFinished reads only this
  // scan's results.
  FScanStopping = false;
  FScanned = 0;
  FScanResult.clear();
  FScanError.clear();
  FScanStopped = false;
  // Only child mode builds a child plan; without one, the record callback below is not set.
  FScanPlan = FChildMode ? std::make_unique<TQuickImportChildPlan>() : nullptr;
  // The worker touches only the reader, the counters, the plan and the
  // result; the dialog reads them after the thread has finished.
  FScanThread = QThread::create([this, reader] {
    try {
      TQuickImportTypeScan scan;
      // Called with the running record count. Setting FScanned here feeds the polled status, and
      // the stop check here is what lets Stop and the destructor take effect.
      scan.OnProgress = [this](std::int64_t n) {
        FScanned = n;
        if (FScanStopping) throw TScanStopped{};
      };
      // Child records are observed only when the reader also offers child rows; other readers are
      // scanned for types only.
      const auto* rows = dynamic_cast<const TChildRowSource*>(reader.get());
      if (FScanPlan && rows)
        scan.OnRecord = [this, rows] {
          if (const TChildRecord* record = rows->CurrentChildRows()) FScanPlan->Observe(*record);
        };
      reader->Open();
      scan.Scan(*reader);
      reader->Close();
      FScanned = scan.Records();
      FScanResult = scan.Result();
    } catch (const TScanStopped&) {
      FScanStopped = true;
    } catch (const std::exception& e) {
      FScanError = e.what();
    }
  });
  // Queued, so ScanFinished runs on the dialog's thread after the worker function has returned.
  connect(FScanThread, &QThread::finished, this, &TCreateTableDlg::ScanFinished, Qt::QueuedConnection);
  FScanAll->setEnabled(false);
  FStopScan->show();
  FScanProgress->show();
  FScanStatus->setText("Reading records ...");
  // OK stays disabled until ScanFinished, so Confirm cannot act while the worker may still replace
  // the results.
  if (QPushButton* ok = findChild<QPushButton*>("btnOK")) ok->setEnabled(false);
  FScanTimer->start();
  FScanThread->start();
}

// Only sets the flag. The worker stops at its next progress report, and ScanFinished then reports
// the stop.
void TCreateTableDlg::StopScan() { FScanStopping = true; }

void TCreateTableDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FScanWhenShown) return;
  FScanWhenShown = false;
  // After the window manager has placed the window.
  QTimer::singleShot(100, this, &TCreateTableDlg::ScanAllRecords);
}

void TCreateTableDlg::ShowScanProgress() {
  FScanStatus->setText(QString("%1 records read").arg(static_cast<qlonglong>(FScanned.load())));
}

void TCreateTableDlg::ScanFinished() {
  if (!FScanThread) return;
  // The finished signal comes from the thread just before it ends, so it must be waited for before
  // it is deleted.
  FScanThread->wait();
  delete FScanThread;
  FScanThread = nullptr;
  FScanTimer->stop();
  FScanAll->setEnabled(true);
  FStopScan->hide();
  FScanProgress->hide();
  if (QPushButton* ok = findChild<QPushButton*>("btnOK")) ok->setEnabled(true);
  // A stopped scan designs the child tables from the records it read.
  if (FChildMode && FScanError.empty()) FChildPlan = std::move(FScanPlan);
  // An error keeps the earlier child plan; whatever was not moved into FChildPlan is dropped here.
  FScanPlan.reset();
  // There are three outcomes: a stop keeps the current column types, an error shows its message,
  // and a success replaces the rows. The stop text gives the record count only when the plan that
  // came out of it has tables.
  if (FScanStopped) {
    FScanStatus->setText(FChildMode && HasChildTables()
                             ? QString("Stopped; the column types are unchanged, the child tables are designed "
                                       "from %1 records.")
                                   .arg(static_cast<qlonglong>(FScanned.load()))
                             : QString("Stopped; the column types are unchanged."));
  } else if (!FScanError.empty()) {
    FScanStatus->clear();
    FPrompts.Inform(this, FScanError);
  } else {
    // Every column any record has, in first-appearance order, typed as the
    // command line types it.
    TNameValueList proposals;
    for (const TScannedColumn& c : FScanResult) proposals.Add(c.Name, c.Type);
    // The rows are replaced by the scan's proposals, and the mode returns to Auto Detect without
    // applying a type over them.
    FColumns->SetRows(ProposedColumnRows(FCreator, proposals));
    {
      const QSignalBlocker block(FFieldTypeMode);
      FFieldTypeMode->setCurrentText(kAutoDetect);
    }
    // For example, 1200 records with one planned child table give "1200 records read; types from
    // every record; 1 child table."
    QString status = QString("%1 records read; types from every record").arg(static_cast<qlonglong>(FScanned.load()));
    if (HasChildTables()) {
      const std::size_t tables = FChildPlan->TableNames(TableName()).size();
      status += QString("; %1 child table%2").arg(tables).arg(tables == 1 ? "" : "s");
    }
    FScanStatus->setText(status + ".");
  }
  // This runs after a stop too, because a plan built from the records read still needs the key
  // column its child tables refer to.
  if (HasChildTables()) AddParentKey();
  RefreshStatements();
  emit ScanEnded();
}

// Shows an existing table's structure: the grids are read-only, the edit and scan buttons are
// hidden, and the name and schema are fixed. With FViewOnly set, Confirm only accepts and
// SetChildTables keeps the Statements tab hidden.
void TCreateTableDlg::ShowViewOnly(const TTableInfo& info) {
  FViewOnly = true;
  FScanAll->hide();
  setWindowTitle("View Table Struct");
  FColumns->SetRows(ColumnRowsOf(info));
  FIndexes->SetRows(IndexRowsOf(info));
  FColumns->SetReadOnly(true);
  FIndexes->SetReadOnly(true);
  for (QToolButton* b : FEditButtons) b->hide();
  FTableName->setText(QString::fromStdString(info.TableName));
  FTableName->setReadOnly(true);
  FFieldTypeMode->setEnabled(false);
  SelectFirst(FSchema, info.Schema);
  FSchema->setEnabled(false);
}

// Reached from the combo and by direct calls. The combo is set silently when it differs, so the
// call does not run twice.
void TCreateTableDlg::SetFieldTypeMode(const QString& mode) {
  if (FFieldTypeMode->currentText() != mode) {
    const QSignalBlocker block(FFieldTypeMode);
    FFieldTypeMode->setCurrentText(mode);
  }
  FColumns->ApplyTypeMode(mode == kAutoDetect ? std::string() : mode.toStdString());
}

TTableInfo TCreateTableDlg::TableInfo() const {
  return BuildTableInfo(FSchema->currentText().toStdString(), TableName(), FColumns->Rows(), FIndexes->Rows());
}

// Surrounding spaces are trimmed, so validation and the child table names see the same name.
std::string TCreateTableDlg::TableName() const { return std::string(Trim(FTableName->text().toStdString())); }

void TCreateTableDlg::ViewSql() {
  // FInfo is a member because the creator keeps the pointer after this call.
  FInfo = TableInfo();
  FCreator.SetTableInfo(&FInfo);
  FCreator.Build();
  std::string text = FCreator.GetSqlText();
  // With child tables, the single create statement is replaced by every statement, each ended by a
  // semicolon and a blank line.
  if (HasChildTables()) {
    text.clear();
    for (const std::string& sql : Statements()) text += sql + ";\n\n";
  }
  FSqlPanel->setText(QString::fromStdString(text));
  FDesignPanel->hide();
  FSqlPanel->show();
  FChangeView->setText("View SQL");
}

void TCreateTableDlg::ViewForm() {
  FSqlPanel->hide();
  FDesignPanel->show();
  FChangeView->setText("View Form");
}

QString TCreateTableDlg::SqlText() const { return FSqlPanel->text(); }

// Returns true when CheckCreateTable finds nothing; otherwise the problem is shown and the dialog
// stays open.
bool TCreateTableDlg::Validate() {
  const TCreateTableProblem problem = CheckCreateTable(FCreator, TableName(), FColumns->Rows(), FIndexes->Rows());
  if (!problem.Failed()) return true;
  ShowProblem(problem);
  return false;
}

void TCreateTableDlg::ShowProblem(const TCreateTableProblem& problem) {
  // A table name problem focuses the name field. Other problems switch to the form view and the
  // grid's tab, select the reported cell when Row is not -1, and then show the message.
  if (problem.Place == TCreateTableProblem::kTableName) {
    FTableName->setFocus();
  } else {
    const bool columns = problem.Place == TCreateTableProblem::kColumns;
    ViewForm();
    FPages->setCurrentIndex(columns ? 0 : 1);
    QTableView* grid = columns ? FColumnsGrid : FIndexesGrid;
    if (problem.Row >= 0) grid->setCurrentIndex(grid->model()->index(problem.Row, problem.Column));
    grid->setFocus();
  }
  FPrompts.Inform(this, problem.Message);
}

void TCreateTableDlg::Confirm() {
  // A view-only dialog has nothing to create, so OK just closes it.
  if (FViewOnly) {
    accept();
    return;
  }
  if (!Validate()) return;
  // Child tables take the transaction path, which builds its own statements.
  if (HasChildTables()) return CreateWithChildTables();
  // FInfo is refreshed from the grids before Execute reads it through the creator.
  FInfo = TableInfo();
  FCreator.SetTableInfo(&FInfo);
  bool created = false;
  // When RunOnConnection returns false, the dialog stays open and no message is shown from here.
  try {
    // Off the window's thread: the statement may wait for another process's lock.
    if (!RunOnConnection(this, FDictionary ? FDictionary->Connection() : nullptr,
                         [&] { created = FCreator.Execute(); }))
      return;
  } catch (const std::exception& e) {
    // The engine's own words; the dialog stays open for a fix.
    FPrompts.ReportError(this, e.what());
    return;
  }
  // The message and the SQL are shown whether or not the table was made; only success sets
  // FCreated and closes the dialog.
  FPrompts.SqlMessage(this, created ? "Table created." : "Table create failed.", FCreator.GetSqlText());
  if (!created) return;
  FCreated = true;
  accept();
}

namespace {
// New rows go after the current row, otherwise at the end. With 3 rows and row 1 current, the new
// row becomes row 2; an empty grid inserts at 0.
int InsertPosition(QTableView* grid, int rows) {
  if (rows == 0) return 0;
  const QModelIndex current = grid->currentIndex();
  return current.isValid() ? current.row() + 1 : rows;
}

// The selected row, or -1.
int SelectedRow(QTableView* grid) {
  const QModelIndex current = grid->currentIndex();
  // A current cell counts only if its whole row is selected, so a focus left on a cleared
  // selection deletes nothing.
  return current.isValid() && grid->selectionModel()->isRowSelected(current.row(), {}) ? current.row() : -1;
}
}  // namespace

void TCreateTableDlg::InsertColumn() {
  const int at = InsertPosition(FColumnsGrid, FColumns->rowCount());
  FColumns->InsertRow(at);
  // The new row's name cell becomes current, so typing starts there.
  FColumnsGrid->setCurrentIndex(FColumns->index(at, TCreateColumnsModel::clmName));
}

void TCreateTableDlg::DeleteColumn() {
  const int r = SelectedRow(FColumnsGrid);
  if (r < 0) return FPrompts.Inform(this, "Please select the COLUMN you want to delete.");
  FColumns->RemoveRow(r);
}

void TCreateTableDlg::InsertIndex() {
  const int at = InsertPosition(FIndexesGrid, FIndexes->rowCount());
  FIndexes->InsertRow(at);
  FIndexesGrid->setCurrentIndex(FIndexes->index(at, TCreateIndexesModel::clmName));
}

void TCreateTableDlg::DeleteIndex() {
  const int r = SelectedRow(FIndexesGrid);
  if (r < 0) return FPrompts.Inform(this, "Please select the INDEX you want to delete.");
  FIndexes->RemoveRow(r);
}

void TCreateTableDlg::SetChildTables(bool on) {
  FChildMode = on;
  // The Statements tab follows the mode except in view-only. Turning the mode off drops any child
  // plan, so HasChildTables becomes false.
  FPages->setTabVisible(kStatementsTab, on && !FViewOnly);
  if (!on) FChildPlan.reset();
}

bool TCreateTableDlg::HasChildTables() const { return FChildMode && FChildPlan && !FChildPlan->Empty(); }

std::vector<std::string> TCreateTableDlg::ChildTableNames() const {
  return HasChildTables() ? FChildPlan->TableNames(TableName()) : std::vector<std::string>();
}

void TCreateTableDlg::AddParentKey() {
  TTableInfo info = TableInfo();
  // A table that already has the rowid key needs nothing; otherwise
  // TChildTablesDesign::AddParentKey names the key.
  if (!TChildTablesDesign::RowidKey(info).empty()) return;
  const std::string key = TChildTablesDesign::AddParentKey(info);
  TColumnRows rows = FColumns->Rows();
  TCreateColumnsModel::TRow row;
  row.Name = key;
  row.Type = "INTEGER";
  // DetectedType matches Type, so choosing Auto Detect later keeps the key INTEGER.
  row.DetectedType = row.Type;
  row.PrimaryKey = true;
  row.NotNull = true;
  // The key goes first in the column list, and SetRows replaces all rows.
  rows.insert(rows.begin(), std::move(row));
  FColumns->SetRows(std::move(rows));
}

// Builds the parent's create statement and the creator's other statements. Only with child tables
// and a rowid key does it add the child tables' statements, given the existing tables of the
// chosen schema, or of the default schema when the combo is empty. Errors from building propagate,
// and RefreshStatements turns them into a list line.
std::vector<std::string> TCreateTableDlg::Statements() {
  FInfo = TableInfo();
  FCreator.SetTableInfo(&FInfo);
  FCreator.Build();
  std::vector<std::string> out = {WithoutCr(FCreator.CreateSql())};
  for (const std::string& sql : FCreator.Statements()) out.push_back(WithoutCr(sql));
  const std::string key = TChildTablesDesign::RowidKey(FInfo);
  if (!HasChildTables() || key.empty()) return out;
  std::vector<std::string> existing;
  if (FDictionary) {
    const std::string schema = FSchema->currentText().toStdString();
    existing = FDictionary->GetTables(schema.empty() ? FDictionary->GetDefaultSchema() : schema);
  }
  // Child tables are SQLite's own; Update and Upsert find a row's children
  // by the link, so each link gets an index whatever the load type.
  TSqliteTableCreator creator;
  for (const std::string& sql : FChildPlan->Statements(creator, FInfo.TableName, key, "INTEGER", existing, true))
    out.push_back(sql);
  return out;
}

void TCreateTableDlg::RefreshStatements() {
  // Outside child mode the tab is hidden, and the list is left alone.
  if (!FChildMode) return;
  FStatementList->clear();
  try {
    for (const std::string& sql : Statements()) FStatementList->addItem(QString::fromStdString(sql + ";"));
  } catch (const std::exception& e) {
    // A half-filled form has no statement yet; the list says why.
    FStatementList->addItem(QString::fromStdString(e.what()));
  }
}

void TCreateTableDlg::CreateWithChildTables() {
  // The key check comes first, because child rows need an INTEGER PRIMARY KEY to refer to. Row -1
  // shows the columns tab without picking a cell.
  if (TChildTablesDesign::RowidKey(TableInfo()).empty()) {
    ShowProblem({TCreateTableProblem::kColumns, -1, -1,
                 "Child Tables: table " + TableName() +
                     " needs one INTEGER PRIMARY KEY column for the rows of its child tables to refer to."});
    return;
  }
  // Child tables are created only through the dictionary's SQLite connection.
  TSqliteConnection* connection = FDictionary ? FDictionary->Connection() : nullptr;
  if (!connection) {
    FPrompts.ReportError(this, "Child Tables: there is no database to create the tables in.");
    return;
  }
  std::vector<std::string> statements;
  std::string text;
  try {
    statements = Statements();
    // The text joined with ";\r\n" serves only the final message; the statements run one by one
    // without it.
    for (const std::string& sql : statements) text += sql + ";\r\n";
    // Off the window's thread: the statements may wait for another process's
    // lock. All or nothing: a parent without its child tables would take
    // records whose arrays have nowhere to go.
    if (!RunOnConnection(this, connection, [&] {
          TSqliteTransaction transaction(*connection);
          for (const std::string& sql : statements) connection->ExecSql(sql);
          transaction.Commit();
        }))
      return;
  } catch (const std::exception& e) {
    FPrompts.ReportError(this, e.what());
    return;
  }
  // Reached only after RunOnConnection returned true without an exception.
  FPrompts.SqlMessage(this, "Table created.", text);
  FCreated = true;
  accept();
}
