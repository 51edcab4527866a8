/*
 * Builds, for a convert type, the UI packages and controllers of each wizard area, and creates
 * wizard pages. Class names come from the explicit (role, type) table, falling back to the session
 * object factory. TryCreate turns a name into an instance only when TRttiUtil knows the class.
 * Source and destination areas must resolve, or the builder raises a TypeError naming the type.
 * Most other parts fall back to empty packages or null controllers, though an unknown shape still
 * raises in several builders.
 */
#include "ui/wizard/WizardObjectFactory.h"

#include "engine/ConvertSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Exception.h"
#include "infra/RttiUtil.h"
#include "ui/wizard/ConvertUIPackage.h"
#include "ui/wizard/DestController.h"
#include "ui/wizard/DestSetControllers.h"
#include "ui/wizard/ExecuteController.h"
#include "ui/wizard/FieldMapController.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/ItemMapController.h"
#include "ui/wizard/ItemMapUIPackage.h"
#include "ui/wizard/PreviewController.h"
#include "ui/wizard/SourceSetControllers.h"
#include "ui/wizard/SourceUIPackage.h"
#include "ui/wizard/WizardDlg.h"
#include "ui/wizard/WizardUiClassInit.h"

namespace {

// Text of every shape or type failure here: the prefix, the operation name, then the type's
// description line. For example: "TConvertSessionObjectFactory.NewDestAreaUIPackage Error
// ConvertTypeOptions: " followed by the description.
std::string TypeError(const char* operation, const TConvertTypeOptions& type) {
  return std::string("TConvertSessionObjectFactory.") + operation +
         " Error ConvertTypeOptions: " + type.DescriptionLine();
}

// Controllers the framework itself stands in with until their page lands.
class TNullController : public TDataConvertController {};

}  // namespace

// The factory is a function-local static. The initializer of the registered flag calls
// RegisterWizardUiClasses once, on the first call, so every caller gets filled tables. C++
// initializes both statics only once, even under concurrent first calls.
TWizardObjectFactory& TWizardObjectFactory::Instance() {
  static TWizardObjectFactory factory;
  static bool registered = [] {
    RegisterWizardUiClasses(factory);
    return true;
  }();
  (void)registered;
  return factory;
}

void TWizardObjectFactory::RegisterClassName(const std::string& role, const std::string& type,
                                             const std::string& className) {
  // Registering the same (role, type) again replaces the earlier class name.
  FClasses[{role, type}] = className;
}

std::string TWizardObjectFactory::ClassNameFor(const std::string& role, const std::string& type) const {
  auto it = FClasses.find({role, type});
  // An explicit registration wins over the session factory's role table.
  if (it != FClasses.end()) return it->second;
  // The session object factory's role table names the classes without "T".
  TConvertSessionObjectFactory* sessions = GetSessionObjectFactory();
  // Without a session object factory only the explicit table counts; an empty result makes
  // TryCreate return nullptr.
  if (!sessions) return {};
  try {
    // Roles beginning with "Dest" (such as DestController or DestSetUIPackage) are looked up as
    // destination classes, and all others as source classes. The role is passed on as the lookup
    // key.
    bool dest = role.rfind("Dest", 0) == 0;
    std::string result = "T";
    result += dest ? sessions->GetDestTypeClass(type, role) : sessions->GetSourceTypeClass(type, role);
    return result;
  } catch (const std::exception&) {
    return {};
  }
}

void TWizardObjectFactory::RegisterPage(const std::string& typeName, const std::string& formPart,
                                        TPageFactory factory) {
  // Registering a (type, part) pair again replaces its factory.
  FPages[{typeName, formPart}] = std::move(factory);
}

bool TWizardObjectFactory::HasPage(const std::string& typeName, const std::string& formPart) const {
  return FPages.count({typeName, formPart}) > 0;
}

void TWizardObjectFactory::UnregisterPage(const std::string& typeName, const std::string& formPart) {
  FPages.erase({typeName, formPart});
}

TWizardDlg* TWizardObjectFactory::CreateWizardPage(const std::string& typeName, const std::string& formPart,
                                                   TPrompts& prompts) const {
  auto it = FPages.find({typeName, formPart});
  // Here a missing page is an error, not a fallback; for example, an unregistered part "Url" of
  // type "Json" raises "Error ItemType/DlgType: Json/Url".
  if (it == FPages.end()) throw EError("Error ItemType/DlgType: " + typeName + "/" + formPart);
  TWizardDlg* page = it->second(typeName, formPart, prompts);
  // The page's file pickers ask through the wizard's prompts.
  for (TFileNameEdit* picker : page->findChildren<TFileNameEdit*>())
    if (!picker->HasPrompts()) picker->SetPrompts(prompts);
  return page;
}

template <class T>
std::unique_ptr<T> TWizardObjectFactory::TryCreate(const std::string& className) const {
  // An empty name is what ClassNameFor returns on a miss, so it means there is no class.
  if (className.empty()) return nullptr;
  // The first character is dropped before qualifying, so "TGridPreviewController" is qualified
  // from "GridPreviewController".
  std::string qualified = TConvertSessionObjectFactory::QualifiedName(className.substr(1));
  // nullptr leaves each caller free to pick its own fallback or error.
  if (!TRttiUtil::IsRegistered(qualified)) return nullptr;
  return TRttiUtil::Create<T>(qualified);
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::PagePackage(const std::string& className) const {
  if (auto package = TryCreate<TUIPackage>(className)) return package;
  return std::make_unique<TPartUIPackage>();
}

bool TWizardObjectFactory::IsFileType(const std::string& type) {
  // Comparison is exact and case-sensitive, so "csv" or "JSON" is not a file type.
  for (const char* t : {"Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf"})
    if (type == t) return true;
  return false;
}

std::unique_ptr<TSourceUIPackage> TWizardObjectFactory::NewSourceUIPackage(const std::string& sourceType) const {
  return TryCreate<TSourceUIPackage>(ClassNameFor(kRoleSourceUIPackage, sourceType));
}

std::unique_ptr<TSourceController> TWizardObjectFactory::NewSourceController(const std::string& sourceType) const {
  return TryCreate<TSourceController>(ClassNameFor(kRoleSourceController, sourceType));
}

std::unique_ptr<TConvertUIPackage> TWizardObjectFactory::NewConvertUIPackage(const TConvertTypeOptions& type) const {
  // Each part comes from its own builder, so a raise in any area builder aborts the whole package.
  // RowsSelect and Misc use fixed class names for every type.
  auto package = std::make_unique<TConvertUIPackage>(type);
  package->SetPart(TConvertUIPackage::SourceArea, NewSourceAreaUIPackage(type));
  package->SetPart(TConvertUIPackage::DestArea, NewDestAreaUIPackage(type));
  package->SetPart(TConvertUIPackage::ItemMap, NewItemMapUIPackage(type));
  package->SetPart(TConvertUIPackage::FieldMap, NewFieldMapUIPackage(type));
  package->SetPart(TConvertUIPackage::Preview, NewPreviewUIPackage(type));
  package->SetPart(TConvertUIPackage::RowsSelect, PagePackage("TConvertRowsSelectUIPackage"));
  package->SetPart(TConvertUIPackage::Execute, NewExecuteUIPackage(type));
  package->SetPart(TConvertUIPackage::Misc, PagePackage("TConvertMiscUIPackage"));
  return package;
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions& type) const {
  // Each case either returns or breaks, and every break ends at the TypeError below.
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
      // A 1-to-1 source needs a package registered for the source type itself.
      if (auto package = NewSourceUIPackage(type.SourceType)) return package;
      break;
    case TConvertShape::NToOne:
    case TConvertShape::NToN: {
      // N-item sessions look up the type of one item of the set, and a choice package for it is
      // required.
      std::string itemType = TConvertTypeOptions::ItemTypeOf(type.SourceType);
      auto choice = TryCreate<TUIPackage>(ClassNameFor(kRoleChoiceUIPackage, itemType));
      if (!choice) break;
      std::unique_ptr<TSourceUIPackage> first;
      // Only file item types get a first-file package, which is then required; for other types
      // first stays nullptr. Example: NToOne with item type "Csv" gives the choice package plus a
      // Csv source package tagged "SetTypeNTo1".
      if (IsFileType(itemType)) {
        first = NewSourceUIPackage(itemType);
        if (!first) break;
        first->SetSetType(type.Shape() == TConvertShape::NToOne ? "SetTypeNTo1" : "SetTypeNToN");
      }
      return std::make_unique<TNItemSourceSetUIPackage>(std::move(choice), std::move(first));
    }
    default:
      break;
  }
  throw EError(TypeError("NewSourceAreaUIPackage", type));
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions& type) const {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
    case TConvertShape::NToOne: {
      // One-to-one and N-to-1 both write one destination, so both look up the destination type
      // directly.
      std::string name = ClassNameFor(kRoleDestUIPackage, type.DestType);
      if (auto package = TryCreate<TUIPackage>(name)) return package;
      // Registered type whose page has not landed yet.
      if (type.DestType == "Table") return std::make_unique<TPartUIPackage>();
      // Any destination other than "Table" without a registered package raises.
      break;
    }
    case TConvertShape::NToN: {
      // N-to-N looks up a container package for the item type of the destination set and wraps it.
      auto container =
          TryCreate<TUIPackage>(ClassNameFor(kRoleDestSetUIPackage, TConvertTypeOptions::ItemTypeOf(type.DestType)));
      if (container) return std::make_unique<TNItemDestSetUIPackage>(std::move(container));
      break;
    }
    default:
      break;
  }
  throw EError(TypeError("NewDestAreaUIPackage", type));
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions& type) const {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
    case TConvertShape::NToOne:
      // Only N-to-N gets an item-map package; the other known shapes get an empty one, and an
      // unknown shape raises.
      return std::make_unique<TPartUIPackage>();
    case TConvertShape::NToN:
      return std::make_unique<TItemMapUIPackage>();
    default:
      throw EError(TypeError("NewItemMapUIPackage", type));
  }
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewFieldMapUIPackage(const TConvertTypeOptions& type) const {
  // The set destinations "TableSet" and "MongoCollectionSet" get no field-map package; every other
  // destination gets the page's package.
  if (type.DestType == "TableSet" || type.DestType == "MongoCollectionSet") return std::make_unique<TPartUIPackage>();
  return PagePackage("TFieldMapUIPackage");
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewPreviewUIPackage(const TConvertTypeOptions& type) const {
  // Only a "Table" destination has a grid preview package.
  if (type.DestType == "Table") return PagePackage("TGridPreviewUIPackage");
  return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions& type) const {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
      // One-to-one uses the single-session execute package; both N-item shapes share the N-item
      // one.
      return PagePackage("TConvertExecuteUIPackage");
    case TConvertShape::NToOne:
    case TConvertShape::NToN:
      return PagePackage("TNItemConvertExecuteUIPackage");
    default:
      throw EError(TypeError("NewExecuteUIPackage", type));
  }
}

std::unique_ptr<TSourceSetController> TWizardObjectFactory::NewSourceSetController(
    const TConvertTypeOptions& type) const {
  // Mirrors NewSourceAreaUIPackage case by case, so controllers resolve for the same types as
  // packages. An unresolved type raises the same kind of TypeError.
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
      if (auto source = NewSourceController(type.SourceType))
        return std::make_unique<T1ItemSourceSetController>(std::move(source));
      break;
    case TConvertShape::NToOne:
    case TConvertShape::NToN: {
      std::string itemType = TConvertTypeOptions::ItemTypeOf(type.SourceType);
      // The choice controller is required. For file item types the first-file controller is
      // required too. The set type string goes to the set controller, which passes it to the
      // first-file controller.
      auto choice = TryCreate<TDataConvertController>(ClassNameFor(kRoleChoiceController, itemType));
      if (!choice) break;
      std::unique_ptr<TSourceController> first;
      if (IsFileType(itemType)) {
        first = NewSourceController(itemType);
        if (!first) break;
      }
      return std::make_unique<TNItemSourceSetController>(
          std::move(choice), std::move(first), type.Shape() == TConvertShape::NToOne ? "SetTypeNTo1" : "SetTypeNToN");
    }
    default:
      break;
  }
  throw EError(TypeError("NewSourceSetController", type));
}

std::unique_ptr<TDestSetController> TWizardObjectFactory::NewDestSetController(const TConvertTypeOptions& type) const {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
    case TConvertShape::NToOne: {
      auto dest = TryCreate<TDestController>(ClassNameFor(kRoleDestController, type.DestType));
      // A missing destination controller does not raise here because the null controller stands
      // in, so these shapes raise nowhere in this case.
      if (!dest) dest = std::make_unique<TNullDestController>();
      return std::make_unique<T1ItemDestSetController>(std::move(dest));
    }
    case TConvertShape::NToN:
      // N-to-N needs a registered set controller, looked up by the destination type as given.
      if (auto set = TryCreate<TDestSetController>(ClassNameFor(kRoleDestSetController, type.DestType))) return set;
      break;
    default:
      break;
  }
  throw EError(TypeError("NewDestSetController", type));
}

std::unique_ptr<TItemMapController> TWizardObjectFactory::NewItemMapController(const TConvertTypeOptions& type) const {
  // Only N-to-N tries a real item-map controller; any other shape, or a missing class, gets the
  // null one.
  if (type.Shape() == TConvertShape::NToN)
    if (auto c = TryCreate<TItemMapController>("TNToNItemMapController")) return c;
  return std::make_unique<TNullItemMapController>();
}

std::unique_ptr<TFieldMapController> TWizardObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& type) const {
  // Only a "Table" destination tries the table field-map controller.
  if (type.DestType == "Table")
    if (auto c = TryCreate<TFieldMapController>("TTableFieldMapController")) return c;
  return std::make_unique<TNullFieldMapController>();
}

std::unique_ptr<TPreviewController> TWizardObjectFactory::NewPreviewController(const TConvertTypeOptions& type) const {
  // Follows the same rule as the preview package: only a "Table" destination tries the grid
  // preview controller.
  if (type.DestType == "Table")
    if (auto c = TryCreate<TPreviewController>("TGridPreviewController")) return c;
  return std::make_unique<TNullPreviewController>();
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewRowsSelectController(
    const TConvertTypeOptions&) const {
  // The convert type is not consulted; the rows-select controller, like the misc one, is the same
  // for every type.
  if (auto c = TryCreate<TDataConvertController>("TConvertRowsSelectController")) return c;
  return std::make_unique<TNullController>();
}

std::unique_ptr<TExecuteController> TWizardObjectFactory::NewExecuteController(const TConvertTypeOptions& type) const {
  // Every shape other than OneToOne, including an unknown one, picks the N-item execute
  // controller. A missing class gives the null controller, so no TypeError is raised here.
  const char* name = type.Shape() == TConvertShape::OneToOne ? "TConvertSessionExecuteController"
                                                             : "TNItemConvertSessionExecuteController";
  if (auto c = TryCreate<TExecuteController>(name)) return c;
  return std::make_unique<TNullExecuteController>();
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewMiscController(const TConvertTypeOptions&) const {
  if (auto c = TryCreate<TDataConvertController>("TConvertMiscController")) return c;
  return std::make_unique<TNullController>();
}
