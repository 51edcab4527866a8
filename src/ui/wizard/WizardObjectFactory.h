#pragma once
// The window side of the session object factory: which UI packages,
// controllers and page forms serve a convert type. Classes are created by
// qualified name ("U" + name + ".T" + name, see TRttiUtil); role tables map
// a source or destination type to a class name, and the page table maps
// (type name, form part) to a page factory. Everything is registered
// explicitly in WizardUiClassInit.cpp. A part whose class is not registered
// yet gets the null controller / an empty package, so the wizard still runs
// up to the last page that exists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ConvertTypeOptions.h"

class QWidget;
class TPrompts;
class TConvertUIPackage;
class TUIPackage;
class TSourceUIPackage;
class TWizardDlg;
class TSourceController;
class TSourceSetController;
class TDestSetController;
class TItemMapController;
class TFieldMapController;
class TPreviewController;
class TExecuteController;
class TDataConvertController;

// Roles of the type tables.
inline constexpr const char* kRoleSourceUIPackage = "SourceUIPackage";
inline constexpr const char* kRoleSourceController = "SourceController";
inline constexpr const char* kRoleChoiceUIPackage = "SourceSetChoiceUIPackage";
inline constexpr const char* kRoleChoiceController = "SourceSetChoiceController";
inline constexpr const char* kRoleDestUIPackage = "DestUIPackage";
inline constexpr const char* kRoleDestController = "DestController";
inline constexpr const char* kRoleDestSetUIPackage = "DestSetUIPackage";
inline constexpr const char* kRoleDestSetController = "DestSetController";

class TWizardObjectFactory {
 public:
  // A page speaks to the user through the wizard's prompts.
  using TPageFactory =
      std::function<TWizardDlg*(const std::string& typeName, const std::string& formPart, TPrompts& prompts)>;

  // The process-wide one, with every class registered.
  static TWizardObjectFactory& Instance();

  // className without the unit, e.g. "TJsonSourceUIPackage".
  void RegisterClassName(const std::string& role, const std::string& type, const std::string& className);
  std::string ClassNameFor(const std::string& role, const std::string& type) const;
  void RegisterPage(const std::string& typeName, const std::string& formPart, TPageFactory factory);
  bool HasPage(const std::string& typeName, const std::string& formPart) const;
  void UnregisterPage(const std::string& typeName, const std::string& formPart);
  // Raises "Error ItemType/DlgType: <type>/<part>" when none is registered.
  TWizardDlg* CreateWizardPage(const std::string& typeName, const std::string& formPart, TPrompts& prompts) const;

  std::unique_ptr<TConvertUIPackage> NewConvertUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewPreviewUIPackage(const TConvertTypeOptions& type) const;
  std::unique_ptr<TUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& type) const;

  std::unique_ptr<TSourceSetController> NewSourceSetController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TDestSetController> NewDestSetController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TItemMapController> NewItemMapController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TPreviewController> NewPreviewController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TDataConvertController> NewRowsSelectController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TExecuteController> NewExecuteController(const TConvertTypeOptions& type) const;
  std::unique_ptr<TDataConvertController> NewMiscController(const TConvertTypeOptions& type) const;

  std::unique_ptr<TSourceController> NewSourceController(const std::string& sourceType) const;
  std::unique_ptr<TSourceUIPackage> NewSourceUIPackage(const std::string& sourceType) const;

  // One of "Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf".
  static bool IsFileType(const std::string& type);

 private:
  // Created by qualified name, or nullptr when the class is not registered.
  template <class T>
  std::unique_ptr<T> TryCreate(const std::string& className) const;
  // A package its page registers; the empty package until the page exists.
  std::unique_ptr<TUIPackage> PagePackage(const std::string& className) const;

  std::map<std::pair<std::string, std::string>, std::string> FClasses;  // (role, type)
  std::map<std::pair<std::string, std::string>, TPageFactory> FPages;   // (type, part)
};
