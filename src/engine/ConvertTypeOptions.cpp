/*
 * Holds a session's conversion type and its two halves, found by splitting the type string at its
 * first "To". The four fields are read from and written to one INI section, whose name
 * SessionKindOfFile finds among the known session kinds. The shape follows from which halves
 * contain "Set" and picks how a session is assembled.
 */
#include "engine/ConvertTypeOptions.h"

#include <cstdio>
#include <filesystem>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/MyIniFile.h"
#include "infra/StrUtil.h"

namespace {

void SplitConvertType(const std::string& convertType, std::string& source, std::string& dest) {
  // E.g. "JsonSetToTable" gives "JsonSet" and "Table"; a type without "To" is all source with an
  // empty dest.
  size_t to = convertType.find("To");
  if (to == std::string::npos) {
    source = convertType;
    dest.clear();
  } else {
    source = convertType.substr(0, to);
    dest = convertType.substr(to + 2);
  }
}

}  // namespace

TConvertTypeOptions::TConvertTypeOptions(const std::string& convertType) : ConvertType(convertType) {
  SplitConvertType(convertType, SourceType, DestType);
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Copy() const {
  auto copy = std::make_unique<TConvertTypeOptions>();
  copy->ConvertType = ConvertType;
  copy->SourceType = SourceType;
  copy->DestType = DestType;
  copy->SourceStoreType = SourceStoreType;
  // Only empty halves are derived from ConvertType; stored halves are copied even when they
  // disagree with it.
  if (copy->SourceType.empty() || copy->DestType.empty()) {
    std::string source, dest;
    SplitConvertType(ConvertType, source, dest);
    if (copy->SourceType.empty()) copy->SourceType = source;
    if (copy->DestType.empty()) copy->DestType = dest;
  }
  return copy;
}

std::string SessionKindOfFile(const std::string& path) {
  // The sections as the INI reader sees them: a text search would find
  // "[load]" inside a value, or a header the reader does not take.
  std::vector<std::string> sections;
  // An INI file that cannot be read counts as having no session kind instead of raising.
  try {
    sections = TMyIniFile(std::filesystem::absolute(path).string()).ReadSections();
  } catch (const EError&) {
    return {};
  }
  // The kinds are tried in this fixed order, not in file order, so a file with both [Export] and
  // [Load] counts as Load.
  for (const char* kind : {"Load", "Unload", "Import", "Export", "Convert"})
    for (const std::string& section : sections)
      if (SameText(section, kind)) return kind;
  return {};
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::FromSessionFile(const std::string& path) {
  std::string kind = SessionKindOfFile(path);
  if (kind.empty()) return nullptr;
  auto options = std::make_unique<TConvertTypeOptions>();
  TMyIniFile ini(std::filesystem::absolute(path).string());
  options->LoadFromIni(ini, kind);
  // Both halves are needed; an empty ConvertType alone still yields options, which callers
  // complete from the extension.
  if (options->SourceType.empty() || options->DestType.empty()) return nullptr;
  return options;
}

std::string TConvertTypeOptions::ReadSourceStoreType(const std::string& path) {
  std::string kind = SessionKindOfFile(path);
  if (kind.empty()) return {};
  TMyIniFile ini(std::filesystem::absolute(path).string());
  return ini.ReadString(kind, "SourceStoreType", "");
}

void TConvertTypeOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  ini.WriteString(section, "ConvertType", ConvertType);
  ini.WriteString(section, "SourceType", SourceType);
  ini.WriteString(section, "DestType", DestType);
  ini.WriteString(section, "SourceStoreType", SourceStoreType);
}

void TConvertTypeOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  ConvertType = ini.ReadString(section, "ConvertType", "");
  SourceType = ini.ReadString(section, "SourceType", "");
  DestType = ini.ReadString(section, "DestType", "");
  SourceStoreType = ini.ReadString(section, "SourceStoreType", "");
}

bool TConvertTypeOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TConvertTypeOptions*>(&other);
  return o && ConvertType == o->ConvertType && SourceType == o->SourceType && DestType == o->DestType &&
         SourceStoreType == o->SourceStoreType;
}

std::string TConvertTypeOptions::DescriptionLine() const {
  return "ConvertType: " + ConvertType + ", SourceType: " + SourceType + ", DestType: " + DestType +
         ", SourceStoreType: " + SourceStoreType;
}

std::string TConvertTypeOptions::Describe() const { return TDataConvertModel::Describe() + "\r\n" + DescriptionLine(); }

// "Set" may sit anywhere in the name, and ItemTypeOf cuts at its first occurrence.
bool TConvertTypeOptions::IsSetType(const std::string& type) { return type.find("Set") != std::string::npos; }

std::string TConvertTypeOptions::ItemTypeOf(const std::string& type) {
  size_t set = type.find("Set");
  return set == std::string::npos ? type : type.substr(0, set);
}

TConvertShape TConvertTypeOptions::Shape() const {
  // E.g. "JsonSet" to "Table" is NToOne, while a set destination with a plain source is Other.
  bool sourceSet = IsSetType(SourceType), destSet = IsSetType(DestType);
  if (!sourceSet && !destSet) return TConvertShape::OneToOne;
  if (sourceSet && !destSet) return TConvertShape::NToOne;
  if (sourceSet && destSet) return TConvertShape::NToN;
  return TConvertShape::Other;
}

std::string TConvertTypeOptions::PluralNoun() const {
  if (SourceType == "TableSet") return "tables";
  if (SourceType == "MongoCollectionSet") return "collections";
  // Any other source type, including an empty one, counts as files.
  return "files";
}
