#include "ui/wizard/ItemMapUIPackage.h"

#include <QPushButton>
#include <QTableView>

void TItemMapUIPackage::BindControls(QWidget* form) {
  grdTables = FindControl<QTableView>(form, "grdTables");
  btnSelectAll = FindControl<QPushButton>(form, "btnSelectAll");
  btnSelectNone = FindControl<QPushButton>(form, "btnSelectNone");
}
