/*
 * Registers the table destination's UI package, field-map package and both controllers under their
 * qualified names, then registers a "Table"/"Dest" page whose maker ignores its two names and
 * prompts and returns a new TSetTableDlg.
 */
#include "engine/ConvertSessionObjectFactory.h"
#include "ui/destination/FieldMapUIPackage.h"
#include "ui/destination/SetTableDlg.h"
#include "ui/destination/TableDestController.h"
#include "ui/destination/TableDestUIPackage.h"
#include "ui/destination/TableFieldMapController.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardUiClassInit.h"

void RegisterTargetPageClasses(TWizardObjectFactory& factory) {
  TRttiUtil::RegisterClass<TTableDestUIPackage>("UTableDestUIPackage.TTableDestUIPackage");
  // This name comes from the session object factory rather than from a literal.
  TRttiUtil::RegisterClass<TFieldMapUIPackage>(TConvertSessionObjectFactory::QualifiedName("FieldMapUIPackage"));
  TRttiUtil::RegisterClass<TTableDestController>("UTableDestController.TTableDestController");
  TRttiUtil::RegisterClass<TTableFieldMapController>("UTableFieldMapController.TTableFieldMapController");
  factory.RegisterPage("Table", "Dest",
                       [](const std::string&, const std::string&, TPrompts&) { return new TSetTableDlg; });
}
