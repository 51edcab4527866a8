/*
 * Registers three target classes with TRttiUtil under qualified names, and registers the
 * "Table"/"Dest" page with the wizard factory. That page's maker ignores both of its strings and
 * returns a new TSetTableDlg each time.
 */
#include "ui/target/SetTableDlg.h"
#include "ui/target/TableDestController.h"
#include "ui/target/TableDestUIPackage.h"
#include "ui/target/TableFieldMapController.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardUiClassInit.h"

void RegisterTargetPageClasses(TWizardObjectFactory& factory) {
  TRttiUtil::RegisterClass<TTableDestUIPackage>("UTableDestUIPackage.TTableDestUIPackage");
  TRttiUtil::RegisterClass<TTableDestController>("UTableDestController.TTableDestController");
  TRttiUtil::RegisterClass<TTableFieldMapController>("UTableFieldMapController.TTableFieldMapController");
  factory.RegisterPage("Table", "Dest", [](const std::string&, const std::string&) { return new TSetTableDlg; });
}
