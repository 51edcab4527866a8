/*
 * Builds the Target page's controls in code inside the wizard's work panel, giving each one the
 * object name by which the UI packages later bind it. The upper grid holds the schema, the table
 * with New and Refresh buttons, the hidden child-tables label, the load type with a hidden update
 * key, and the SQL file row. Below it come the Select All and Select None buttons and the columns
 * map grid, which takes the spare height. Controls that are shown or enabled later start out
 * hidden or disabled here.
 */
#include "ui/destination/SetTableDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/wizard/FileNameEdit.h"

namespace {
// Creates a T parented to parent and sets its object name, which is what FindControl looks it up
// by.
template <class T>
T* Named(QWidget* parent, const char* name) {
  auto* control = new T(parent);
  control->setObjectName(name);
  return control;
}

// A tool button with a text and a tool tip; an & in the text marks its mnemonic.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* b = Named<QToolButton>(parent, name);
  b->setText(text);
  b->setToolTip(hint);
  return b;
}
}  // namespace

TSetTableDlg::TSetTableDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName("SetTableDlg");
  QWidget* work = WorkPanel();

  auto* schemaLabel = Named<QLabel>(work, "lblDestSchema");
  schemaLabel->setText("Schema");
  auto* schema = Named<QComboBox>(work, "cbbDestSchema");
  schemaLabel->setBuddy(schema);

  auto* table = Named<QComboBox>(work, "cbbDestTable");
  table->setMinimumWidth(220);
  auto* tableRow = new QHBoxLayout;
  tableRow->addWidget(table, 1);
  tableRow->addWidget(SpeedButton(work, "btnNewTable", "Ne&w", "Create New Table"));
  tableRow->addWidget(SpeedButton(work, "btnRefreshTables", "&Refresh", "Refresh Tables"));

  // The tables the "Child Tables" array mode fills besides the table.
  auto* childTables = Named<QLabel>(work, "lblChildTables");
  childTables->setWordWrap(true);
  childTables->setTextInteractionFlags(Qt::TextSelectableByMouse);
  childTables->hide();

  auto* loadType = Named<QComboBox>(work, "cbbLoadType");
  loadType->addItems({"Append", "Replace", "Update", "Upsert"});
  auto* keyLabel = Named<QLabel>(work, "lblUpdateKey");
  keyLabel->setText("Update &Key");
  keyLabel->setIndent(12);
  keyLabel->hide();
  // Editable, so a key name can be typed as well as picked from the list.
  auto* key = Named<QComboBox>(work, "cbbUpdateKey");
  key->setEditable(true);
  key->setMinimumWidth(140);
  key->hide();
  auto* loadRow = new QHBoxLayout;
  loadRow->addWidget(loadType);
  loadRow->addWidget(keyLabel);
  loadRow->addWidget(key, 1);
  keyLabel->setBuddy(key);
  loadRow->addStretch();

  auto* saveToSql = Named<QCheckBox>(work, "chkSaveToSql");
  saveToSql->setText("&Save To SQL File");
  auto* sqlFile = Named<TFileNameEdit>(work, "edtSqlFile");
  sqlFile->SetDefaultExt("sql");
  sqlFile->SetFilter("SQL files (*.sql)");
  sqlFile->SetSaveMode(true);
  sqlFile->setEnabled(false);
  auto* encoding = Named<QComboBox>(work, "cbbEncoding");
  encoding->addItems({"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode"});
  encoding->setEnabled(false);
  auto* sqlRow = new QHBoxLayout;
  sqlRow->addWidget(sqlFile, 1);
  // The & mnemonic on a label moves focus to its buddy control.
  auto* encodingLabel = new QLabel("&Encoding", work);
  encodingLabel->setIndent(12);
  encodingLabel->setBuddy(encoding);
  sqlRow->addWidget(encodingLabel);
  sqlRow->addWidget(encoding);

  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(4);
  rows->addWidget(schemaLabel, 0, 0);
  rows->addWidget(schema, 0, 1);
  auto* tableLabel = new QLabel("&Table", work);
  tableLabel->setBuddy(table);
  rows->addWidget(tableLabel, 1, 0);
  rows->addLayout(tableRow, 1, 1);
  // The child tables label spans only the field column, under the table row.
  rows->addWidget(childTables, 2, 1);
  auto* loadLabel = new QLabel("&Load Type ", work);
  loadLabel->setBuddy(loadType);
  rows->addWidget(loadLabel, 3, 0);
  rows->addLayout(loadRow, 3, 1);
  rows->addWidget(saveToSql, 4, 0);
  rows->addLayout(sqlRow, 4, 1);
  // Column 1 takes all spare width, so the combos and the file edit stretch with the page.
  rows->setColumnStretch(1, 1);
  // Not the Schema row nor the child tables: hidden (SQLite has no
  // schemas; most imports have no child tables), they must leave no band.
  for (int r : {1, 3, 4}) rows->setRowMinimumHeight(r, 30);

  auto* grid = Named<QTableView>(work, "grdFields");
  grid->setAccessibleName("Columns Map");
  grid->verticalHeader()->setDefaultSectionSize(22);
  // Whole-row single selection, so that SelectRow in the map view highlights one row.
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* selectAll = Named<QPushButton>(work, "btnSelectAll");
  selectAll->setText("Select &All");
  auto* selectNone = Named<QPushButton>(work, "btnSelectNone");
  selectNone->setText("Select N&one");
  auto* mapRow = new QHBoxLayout;
  mapRow->addWidget(new QLabel("Columns Map", work));
  mapRow->addStretch();
  mapRow->addWidget(selectAll);
  mapRow->addWidget(selectNone);

  auto* layout = new QVBoxLayout(work);
  layout->addLayout(rows);
  layout->addLayout(mapRow);
  // Stretch factor 1 gives the grid all the leftover vertical space.
  layout->addWidget(grid, 1);
  // Tab follows the page from top to bottom: the buttons above the grid first.
  setTabOrder(selectNone, grid);
}
