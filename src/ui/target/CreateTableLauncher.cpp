#include "ui/target/CreateTableLauncher.h"

#include <QMessageBox>

// Stand-in until the "Create Table" dialog lands.
bool ShowCreateNewTable(QWidget* parent, TDBObjectFactory&) {
  QMessageBox::information(parent, "Create Table", "Create Table");
  return false;
}
void ShowTableStruct(QWidget* parent, TDBObjectFactory&, const std::string& table) {
  QMessageBox::information(parent, "Create Table", QString::fromStdString(table));
}
