/*
 * Saves, loads, compares and describes the JSON source settings, and hands them to the TJsonReader
 * that CreateDataReader makes. ConfigDataReader works on that reader: it checks that a source file
 * is named, copies the settings across and settles which data item is actually used. SetDataItem
 * and ConfigDataReader both refresh ItemName from the item path through DeriveItemName.
 */
#include "json/JsonSourceOptions.h"

#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/StrUtil.h"
#include "json/JsonReader.h"

namespace {

bool IsRootItem(std::string_view path) { return path == "{}" || path == "[]"; }

bool EndsWithText(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

// Takes the last "|" segment and, when it has a "^" index, singularises the part before it:
// "{}|data|Entries^2" gives "Entr" plus "y", lowercased to "entry". A segment with no "^" is
// returned as it stands.
std::string DeriveItemName(std::string_view dataItem) {
  std::size_t bar = dataItem.rfind('|');
  std::string_view segment = bar == std::string_view::npos ? dataItem : dataItem.substr(bar + 1);
  std::size_t caret = segment.find('^');
  if (caret == std::string_view::npos) return std::string(segment);
  std::string_view name = segment.substr(0, caret);
  if (EndsWithText(name, "ies")) return LowerCase(std::string(name.substr(0, name.size() - 3)) + "y");
  // Only one trailing "s" is dropped; "ies" is tested first so "Categories" does not become
  // "Categorie".
  if (EndsWithText(name, "s")) name.remove_suffix(1);
  return std::string(name);
}

void TJsonSourceOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  TFileSourceOptions::SaveToIni(ini, section);
  ini.WriteString(section, "DataItem", DataItem);
  ini.WriteInteger(section, "Sublevel", Sublevel);
  ini.WriteString(section, "RecordOn", RecordOn);
  ini.WriteString(section, "ArrayDataMode", ArrayDataMode);
}

void TJsonSourceOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  TFileSourceOptions::LoadFromIni(ini, section);
  // Goes through SetDataItem so that a loaded path also refreshes ItemName.
  SetDataItem(ini.ReadString(section, "DataItem", ""));
  Sublevel = ReadCheckedInteger(ini, section, "Sublevel", 1, 1, 10);
  RecordOn = ini.ReadString(section, "RecordOn", "");
  ArrayDataMode =
      ReadCheckedChoice(ini, section, "ArrayDataMode", kUseFirstItem, {kUseFirstItem, kFlatArrayItems, kChildTables});
}

bool TJsonSourceOptions::Equals(const TDataConvertModel& other) const {
  // A model of any other type fails the cast and compares unequal; the base part is compared last.
  auto* o = dynamic_cast<const TJsonSourceOptions*>(&other);
  return o && DataItem == o->DataItem && Sublevel == o->Sublevel && RecordOn == o->RecordOn &&
         ArrayDataMode == o->ArrayDataMode && TFileSourceOptions::Equals(other);
}

std::string TJsonSourceOptions::Describe() const {
  return TFileSourceOptions::Describe() + "\r\nDataItem: " + DataItem + "\r\nSublevel: " + std::to_string(Sublevel) +
         "\r\nRecordOn: " + RecordOn + "\r\nArrayDataMode: " + ArrayDataMode;
}

void TJsonSourceOptions::CreateDataReader() {
  auto reader = std::make_unique<TJsonReader>();
  // The options' reader serves runs: a whole document streams.
  reader->StreamDocuments = true;
  FDataReader = std::move(reader);
}

// The static_cast holds only while Reader() returns the TJsonReader made by CreateDataReader.
TJsonReader* TJsonSourceOptions::JsonReader() { return static_cast<TJsonReader*>(Reader()); }

void TJsonSourceOptions::SetDataItem(const std::string& path) {
  DataItem = path;
  // An empty path names nothing; the file's name stays the item name.
  if (!path.empty() && !IsRootItem(path)) ItemName = DeriveItemName(path);
}

void TJsonSourceOptions::ConfigDataReader() {
  TFileSourceOptions::ConfigDataReader();
  TJsonReader* reader = JsonReader();
  // Fails before any reader setting is touched.
  if (SourceFile.empty())
    throw EError("Can not find file: no source file is named (key \"SourceFile\" of the session is empty).");
  reader->SetFileName(SourceFile);
  reader->SubLevel = Sublevel;
  reader->RecordOn = RecordOn;
  reader->ArrayDataMode = ArrayDataMode;
  reader->WantedColumns.clear();
  for (const std::string& name : SelectedColumnNames)
    if (!(AddFileNameColumn && name == "FileName")) reader->WantedColumns.push_back(name);
  std::string item = DataItem;
  // Only for SetTypeNToN: when the reader rejects DataItem, its first member name is used instead,
  // while the stored DataItem is left unchanged.
  if (SetType == "SetTypeNToN" && !reader->TryDataItem(DataItem)) item = reader->GetFirstMemberName();
  reader->DataItem = item;
  // ItemName follows the item actually handed to the reader; an empty or root path ("{}" or "[]")
  // leaves it as it was.
  if (!item.empty() && !IsRootItem(item)) ItemName = DeriveItemName(item);
}
