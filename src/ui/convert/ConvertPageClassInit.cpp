/*
 * Registers the convert page classes with the RTTI registry and adds page builders to the wizard
 * factory. Each class is registered under a name qualified by the convert-session factory. The
 * "Table" "Summary" page gets a preview summary dialog. The "Json" and "JsonSet" "Convert" pages
 * share one builder, which picks the output dialog from the type string it receives.
 */
#include "engine/ConvertSessionObjectFactory.h"
#include "infra/RttiUtil.h"
#include "ui/convert/ConvertMiscController.h"
#include "ui/convert/ConvertRowsSelectController.h"
#include "ui/convert/ConvertSessionExecuteController.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/convert/GridPreviewController.h"
#include "ui/convert/OutputDlg.h"
#include "ui/convert/PreviewSummaryDlg.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardUiClassInit.h"

namespace {

template <class T>
void Register(const char* className) {
  // The registry key is the qualified form of className, not the bare name, so any lookup has to
  // use the same qualified name.
  TRttiUtil::RegisterClass<T>(TConvertSessionObjectFactory::QualifiedName(className));
}

}  // namespace

void RegisterConvertPageClasses(TWizardObjectFactory& factory) {
  Register<TConvertRowsSelectUIPackage>("ConvertRowsSelectUIPackage");
  Register<TConvertMiscUIPackage>("ConvertMiscUIPackage");
  Register<TGridPreviewUIPackage>("GridPreviewUIPackage");
  Register<TConvertExecuteUIPackage>("ConvertExecuteUIPackage");
  Register<TNItemConvertExecuteUIPackage>("NItemConvertExecuteUIPackage");
  Register<TGridPreviewController>("GridPreviewController");
  Register<TConvertRowsSelectController>("ConvertRowsSelectController");
  Register<TConvertMiscController>("ConvertMiscController");
  Register<TConvertSessionExecuteController>("ConvertSessionExecuteController");
  Register<TNItemConvertSessionExecuteController>("NItemConvertSessionExecuteController");
  factory.RegisterPage("Table", "Summary", [](const std::string&, const std::string&, TPrompts&) -> TWizardDlg* {
    return new TPreviewSummaryDlg();
  });
  // One lambda serves both sources, so the dialog is chosen from the first argument rather than
  // from the loop variable.
  for (const char* source : {"Json", "JsonSet"})
    factory.RegisterPage(source, "Convert",
                         [](const std::string& type, const std::string&, TPrompts& prompts) -> TWizardDlg* {
                           // A type such as "JsonSet" contains "Set" and gets the dialog with the
                           // extra batch group. "Json" gets the plain output dialog.
                           if (type.find("Set") != std::string::npos) return new TOutputAllDlg(prompts);
                           return new TOutputDlg(prompts);
                         });
}
