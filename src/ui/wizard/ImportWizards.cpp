#include "ui/wizard/ImportWizards.h"

#include <QMessageBox>

// Stand-in until the wizards land.
void RunImport1To1Wizard(QWidget* parent, const std::string&) {
  QMessageBox::information(parent, "Ferrolune", "Import 1 File to 1 Table");
}
void RunImportNTo1Wizard(QWidget* parent) {
  QMessageBox::information(parent, "Ferrolune", "Import N Files to 1 Table");
}
void Open1To1SessionWizard(QWidget* parent, const std::string& fileName) {
  QMessageBox::information(parent, "Ferrolune", QString::fromStdString(fileName));
}
void OpenNTo1SessionWizard(QWidget* parent, const std::string& fileName) {
  QMessageBox::information(parent, "Ferrolune", QString::fromStdString(fileName));
}
