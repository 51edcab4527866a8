/*
 * Binds the columns map's grid, its select buttons and the optional map-columns check box by their
 * object names.
 */
#include "ui/destination/FieldMapUIPackage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

void TFieldMapUIPackage::BindControls(QWidget* form) {
  cbMapColumns = FindControl<QCheckBox>(form, "cbMapColumns", false);
  grdFields = FindControl<QTableView>(form, "grdFields");
  btnSelectAll = FindControl<QPushButton>(form, "btnSelectAll");
  btnSelectNone = FindControl<QPushButton>(form, "btnSelectNone");
}
