/*
 * Builds convert sessions and the option objects inside them from a conversion type string such as
 * "JsonToTable". Three tables, filled by the Register calls, drive every lookup: extension to
 * type, type to session-file setting, and (role, type) to class name. Class names are turned into
 * objects through TRttiUtil by qualified name. CheckSessionFile refuses a file before LoadSession
 * settles its type, applies that type's setting and reads the file. The shape of the type picks
 * the concrete source-set, dest-set and item-map classes, and only 1-to-1 and N-to-1 are built.
 */
#include "engine/ConvertSessionObjectFactory.h"

#include "engine/1ItemDestSetOptions.h"
#include "engine/1ItemSourceSetOptions.h"
#include "engine/1To1ItemMapOptions.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/LogConvertOutputer.h"
#include "engine/NItemSourceSetOptions.h"
#include "engine/NTo1ItemMapOptions.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniValue.h"
#include "infra/MyIniFile.h"
#include "infra/RttiUtil.h"

std::string TConvertSessionObjectFactory::ConvertTypeOfExtension(const std::string& ext) const {
  auto it = FExtensions.find(ext);
  return it == FExtensions.end() ? std::string() : it->second;
}

const TSessionFileSetting* TConvertSessionObjectFactory::GetSessionFileSetting(const std::string& convertType) const {
  auto it = FFileSettings.find(convertType);
  return it == FFileSettings.end() ? nullptr : &it->second;
}

bool TConvertSessionObjectFactory::IsSessionFile(const std::string& path) const {
  return FExtensions.count(ExtractFileExt(path)) > 0;
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::NewSession(const std::string& convertType) {
  auto session = std::make_unique<TConvertSession>(std::make_unique<TConvertTypeOptions>(convertType), this);
  // A type with no registered setting leaves the session with its own defaults.
  if (auto* setting = GetSessionFileSetting(convertType)) session->ApplySetting(*setting);
  return session;
}

void TConvertSessionObjectFactory::CheckSessionFile(const std::string& path) const {
  if (!FileExists(path)) throw EError("Can not find file: " + path);
  // The kind is also the INI section that holds the type keys read below.
  const std::string kind = SessionKindOfFile(path);
  // Without its section every key would take its default: nothing the
  // user saved would run.
  if (kind.empty())
    throw EError("Session file \"" + path + "\" holds no section [Load]: it is empty or not a session file.");
  TMyIniFile ini(path);
  std::string convertType = ini.ReadString(kind, "ConvertType", "");
  // An unregistered type is refused along with the list of allowed ones; an empty ConvertType
  // falls through to the extension instead.
  if (!convertType.empty() && !GetSessionFileSetting(convertType)) {
    std::string allowed;
    // The map's sorted order gives the list, e.g. "JsonSetToTable", "JsonToTable".
    for (const auto& [type, setting] : FFileSettings) allowed += (allowed.empty() ? "\"" : ", \"") + type + "\"";
    RaiseInvalidValue(ini, kind, "ConvertType", allowed);
  }
  // The two halves must be those of the conversion type (named, or given
  // by the extension), or the session would be built for another shape
  // than the one it names.
  if (convertType.empty()) convertType = ConvertTypeOfExtension(ExtractFileExt(path));
  // With no type from the file or the extension, the halves cannot be checked, so the file passes.
  if (convertType.empty()) return;
  const TConvertTypeOptions expected(convertType);
  // For "JsonToTable" the expected halves are "Json" and "Table", so a stored SourceType "JsonSet"
  // is refused while an absent key passes. The pairs refer to strings of expected, which lives
  // past the loop.
  for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"SourceType", expected.SourceType},
                                   {"DestType", expected.DestType}}) {
    const std::string stored = ini.ReadString(kind, key, "");
    if (!stored.empty() && stored != value) RaiseInvalidValue(ini, kind, key, "\"" + value + "\"");
  }
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::LoadSession(const std::string& path, bool unattended) {
  CheckSessionFile(path);
  auto type = TConvertTypeOptions::FromSessionFile(path);
  // FromSessionFile gives nullptr when the section lacks SourceType or DestType, so the whole type
  // comes from the extension.
  if (!type) type = std::make_unique<TConvertTypeOptions>(ConvertTypeOfExtension(ExtractFileExt(path)));
  // Typed before the session is made, so that its settings (the section
  // to read) are those of the type; typed after loading, a file without
  // "ConvertType" was read from a section it does not have.
  else if (type->ConvertType.empty())
    type->ConvertType = ConvertTypeOfExtension(ExtractFileExt(path));
  std::string convertType = type->ConvertType;
  auto session = std::make_unique<TConvertSession>(std::move(type), this);
  // This is applied before LoadFromFile, so loading reads with the setting of the type settled
  // above.
  if (auto* setting = GetSessionFileSetting(convertType)) session->ApplySetting(*setting);
  session->SourceOptions()->Unattended = unattended;
  session->LoadFromFile(path);
  return session;
}

std::unique_ptr<TConvertSessionExecutor> TConvertSessionObjectFactory::CreateExecutor() {
  return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TConvertOutputer> TConvertSessionObjectFactory::CreateOutputer(const std::string& /*sessionPath*/,
                                                                               const std::string& logPath) {
  // The log outputer writes to logPath.
  auto outputer = std::make_unique<TLogConvertOutputer>();
  outputer->SetLogFile(logPath);
  return outputer;
}

void TConvertSessionObjectFactory::RegisterExtension(const std::string& ext, const std::string& convertType) {
  // Registering an extension again replaces its type; the same holds for settings and class names
  // below.
  FExtensions[ext] = convertType;
}

void TConvertSessionObjectFactory::RegisterSessionFileSetting(const std::string& convertType,
                                                              TSessionFileSetting setting) {
  FFileSettings[convertType] = std::move(setting);
}

void TConvertSessionObjectFactory::RegisterClassName(const std::string& role, const std::string& type,
                                                     const std::string& className) {
  // Remembering the role lets LookupClass tell an unknown role apart from a type with no class for
  // it.
  FRoles[role] = true;
  FClasses[{role, type}] = className;
}

std::string TConvertSessionObjectFactory::LookupClass(const std::string& type, const std::string& role,
                                                      const char* prefix, const char* typeLabel) const {
  // "Csv" and "Tsv" share the class registered for "Txt", but the error text still names the type
  // that was asked for.
  std::string key = (type == "Csv" || type == "Tsv") ? std::string("Txt") : type;
  auto fail = [&](const char* what) {
    return EError(std::string(prefix) + " " + what + " " + typeLabel + "/ClassType: " + type + "/" + role);
  };
  // An unknown role raises "TryGetValue False Error"; a known role without a class for the type,
  // or with an empty name, raises "Result Empty Error".
  if (!FRoles.count(role)) throw fail("TryGetValue False Error");
  auto it = FClasses.find({role, key});
  if (it == FClasses.end() || it->second.empty()) throw fail("Result Empty Error");
  return it->second;
}

std::string TConvertSessionObjectFactory::GetSourceTypeClass(const std::string& type, const std::string& role) const {
  return LookupClass(type, role, "TConvertSessionObjectFactory.GetSourceTypeClass", "SourceType");
}

std::string TConvertSessionObjectFactory::GetDestTypeClass(const std::string& type, const std::string& role) const {
  return LookupClass(type, role, "TConvertSessionObjectFactory.GetDestTypeClass", "DestType");
}

std::string TConvertSessionObjectFactory::QualifiedName(const std::string& className) {
  // E.g. "Foo" becomes "UFoo.TFoo".
  return "U" + className + ".T" + className;
}

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::CreateSourceOptions(const std::string& type) {
  return TRttiUtil::Create<TSourceOptions>(QualifiedName(GetSourceTypeClass(type, "SourceOptions")));
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::CreateDestOptions(const std::string& type) {
  return TRttiUtil::Create<TDestOptions>(QualifiedName(GetDestTypeClass(type, "DestOptions")));
}

std::unique_ptr<TSourceSetChoiceOptions> TConvertSessionObjectFactory::CreateSourceSetChoiceOptions(
    const std::string& type) {
  return TRttiUtil::Create<TSourceSetChoiceOptions>(QualifiedName(GetSourceTypeClass(type, "SourceSetChoiceOptions")));
}

std::unique_ptr<TSourceSetOptions> TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions& type) {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
      // 1-to-1 uses a single source options object of the source type itself.
      return std::make_unique<T1ItemSourceSetOptions>(type.SourceType, CreateSourceOptions(type.SourceType));
    case TConvertShape::NToOne: {
      // N-to-1 has a set source type such as "JsonSet", and its item type "Json" picks both the
      // per-item source options and the set's choice options.
      std::string item = TConvertTypeOptions::ItemTypeOf(type.SourceType);
      auto source = CreateSourceOptions(item);
      return std::make_unique<TNItemSourceSetOptions>(item, std::move(source), CreateSourceSetChoiceOptions(item));
    }
    // NToN and Other shapes have no source set and are raised as errors.
    default:
      throw EError("TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: " +
                   type.DescriptionLine());
  }
}

std::unique_ptr<TDestSetOptions> TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions& type) {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
    case TConvertShape::NToOne:
      // Both shapes write to a single destination of DestType.
      return std::make_unique<T1ItemDestSetOptions>(type.DestType, CreateDestOptions(type.DestType));
    default:
      throw EError("TConvertSessionObjectFactory.NewDestSetOptions Error ConvertTypeOptions: " +
                   type.DescriptionLine());
  }
}

std::unique_ptr<TItemMapOptions> TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions& type) {
  switch (type.Shape()) {
    case TConvertShape::OneToOne:
      return std::make_unique<T1To1ItemMapOptions>();
    case TConvertShape::NToOne:
      return std::make_unique<TNTo1ItemMapOptions>();
    default:
      throw EError("TConvertSessionObjectFactory.NewItemMapOptions Error ConvertTypeOptions: " +
                   type.DescriptionLine());
  }
}
