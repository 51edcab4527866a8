/*
 * Binds the Target page's upper controls by object name. The schema part and the table part each
 * look up their own controls, and the combined package runs both over the same form. The controls
 * passed false to FindControl are the ones the header marks optional.
 */
#include "ui/destination/TableDestUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "ui/wizard/FileNameEdit.h"

void TDestSchemaUIPackage::BindControls(QWidget* form) {
  lblDestSchema = FindControl<QLabel>(form, "lblDestSchema");
  cbbDestSchema = FindControl<QComboBox>(form, "cbbDestSchema");
  grdTableList = FindControl<QTableView>(form, "grdTableList", false);
}

void TDestTableUIPackage::BindControls(QWidget* form) {
  cbbDestTable = FindControl<QComboBox>(form, "cbbDestTable");
  btnNewTable = FindControl<QToolButton>(form, "btnNewTable");
  btnRefreshTables = FindControl<QToolButton>(form, "btnRefreshTables");
  cbbLoadType = FindControl<QComboBox>(form, "cbbLoadType");
  lblUpdateKey = FindControl<QLabel>(form, "lblUpdateKey");
  cbbUpdateKey = FindControl<QComboBox>(form, "cbbUpdateKey");
  chkSaveToSql = FindControl<QCheckBox>(form, "chkSaveToSql");
  edtSqlFile = FindControl<TFileNameEdit>(form, "edtSqlFile");
  cbbEncoding = FindControl<QComboBox>(form, "cbbEncoding");
  btnShowTableData = FindControl<QPushButton>(form, "btnShowTableData", false);
  btnShowTableCount = FindControl<QPushButton>(form, "btnShowTableCount", false);
  lblChildTables = FindControl<QLabel>(form, "lblChildTables", false);
}

// Both parts search the same form, so this one call binds the whole upper half.
void TTableDestUIPackage::BindControls(QWidget* form) {
  FSchema.BindControls(form);
  FTable.BindControls(form);
}
