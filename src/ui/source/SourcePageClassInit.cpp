/*
 * Registers the JSON source classes and pages. Each class is first registered with the type
 * registry under a qualified name. The factory then maps each of four roles to a short class name
 * for type "Json". Page builders are registered by type and page name: "Json" gets a URL page and
 * a source page, and "JsonSet" gets a first-file source page and a folder page whose filter mask
 * is "*.json;*.dat;*.*".
 */
#include "infra/RttiUtil.h"
#include "ui/source/FolderChoiceController.h"
#include "ui/source/FolderChoiceUIPackage.h"
#include "ui/source/JsonSourceController.h"
#include "ui/source/JsonSourceUIPackage.h"
#include "ui/source/OpenFolderDlg.h"
#include "ui/source/OpenJsonDlg.h"
#include "ui/source/OpenUrlDlg.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardUiClassInit.h"

void RegisterSourcePageClasses(TWizardObjectFactory& factory) {
  TRttiUtil::RegisterClass<TJsonSourceUIPackage>("UJsonSourceUIPackage.TJsonSourceUIPackage");
  TRttiUtil::RegisterClass<TJsonSourceController>("UJsonSourceController.TJsonSourceController");
  TRttiUtil::RegisterClass<TFolderChoiceUIPackage>("UFolderChoiceUIPackage.TFolderChoiceUIPackage");
  TRttiUtil::RegisterClass<TFolderChoiceController>("UFolderChoiceController.TFolderChoiceController");
  factory.RegisterClassName(kRoleSourceUIPackage, "Json", "TJsonSourceUIPackage");
  factory.RegisterClassName(kRoleSourceController, "Json", "TJsonSourceController");
  factory.RegisterClassName(kRoleChoiceUIPackage, "Json", "TFolderChoiceUIPackage");
  factory.RegisterClassName(kRoleChoiceController, "Json", "TFolderChoiceController");

  // Only the URL page uses the type and prompts passed to its builder; the other builders ignore
  // all three arguments.
  factory.RegisterPage("Json", "Url", [](const std::string& type, const std::string&, TPrompts& prompts) {
    return new TOpenUrlDlg(type, prompts);
  });
  factory.RegisterPage("Json", "Source",
                       [](const std::string&, const std::string&, TPrompts&) { return new TOpenJsonDlg(); });
  factory.RegisterPage("JsonSet", "SourceFirst",
                       [](const std::string&, const std::string&, TPrompts&) { return new TOpenJsonDlg(); });
  factory.RegisterPage("JsonSet", "SourceSet", [](const std::string&, const std::string&, TPrompts&) {
    return new TOpenFolderDlg("*.json;*.dat;*.*");
  });
}
