/*
 * Saves the Table destination's settings to an INI section, reads them back, and turns them into a
 * run. PrepareConvert copies schema, table, load type, keys and column lists into the table
 * structure; CreateWriters builds a database writer and a script writer; PrepareDataWriter makes
 * one of them the active data writer. Factories are taken at construction when already published,
 * otherwise on first use.
 */
#include "sqlite/TableDestOptions.h"

#include "engine/OptionList.h"
#include "engine/TableDateFormatMatcher.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/StrUtil.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqlWriter.h"
#include "sqlite/UniDBWriter.h"

namespace {
// Order matters: the INI stores a load type as its index here, so "2" reads back as Update.
const char* kLoadTypes[] = {"Append", "Replace", "Update", "Upsert"};

// Splits at every separator and keeps empty pieces: "a||b" gives three parts, and an empty string
// gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1)
    parts.push_back(s.substr(start, p - start));
  parts.push_back(s.substr(start));
  return parts;
}
}  // namespace

TTableDestOptions::TTableDestOptions() : FTableStruct(std::make_unique<TDBTableStruct>()) {
  FDateFormatMatcher = std::make_unique<TTableDateFormatMatcher>(FTableStruct.get());
  if (GetDestDBObjectFactory()) SetFactories(GetDestDBObjectFactory(), GetDestConvertObjectFactory());
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SetFactories(TDBObjectFactory* dbFactory, TDBConvertObjectFactory* convertFactory) {
  FDbFactory = dbFactory;
  FConvertFactory = convertFactory;
  FTableStruct->SetFactory(dbFactory);
  // Replaces any schema already set with the dictionary's default when the factory has a
  // dictionary.
  if (dbFactory->GetDictionary()) SchemaOptions.Schema = dbFactory->GetDictionary()->GetDefaultSchema();
}

void TTableDestOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  TDestTableOptions& t = TableOptions;
  // A missing load type is saved as Replace, and the option itself is changed to it.
  if (t.LoadType.empty()) t.LoadType = "Replace";
  TIniFile::TValues values = {{"DestSchema", SchemaOptions.Schema}, {"DestTable", t.TableName}};
  for (int i = 0; i < 4; ++i)
    if (t.LoadType == kLoadTypes[i]) values.emplace_back("LoadType", std::to_string(i));
  // Names holding the list's separators or line breaks are kept encoded,
  // the key too (see OptionList.h); plain names are written as they are.
  std::vector<std::string> parts;
  // Every column's four fields plus the update key are gathered so that one encoding decision
  // covers the whole list.
  for (const std::string& name : DestColumnNames)
    for (const std::string& part :
         {name, FTableStruct->AllFieldDBTypes.Value(name), DateFormats.Value(name), NullIfs.Value(name)})
      parts.push_back(part);
  parts.push_back(t.UpdateKey);
  const bool encode = ListNeedsEncoding(parts, "|*");
  auto text = [encode](const std::string& s) { return encode ? EncodeListItem(s) : s; };
  // The update key is written only for loads that match rows, Update and Upsert.
  if (t.LoadType == "Update" || t.LoadType == "Upsert") values.emplace_back("UpdateKey", text(t.UpdateKey));
  values.emplace_back("SaveToSql", t.SaveToSql ? "1" : "0");
  values.emplace_back("SaveToSqlFile", t.SqlFileName);
  values.emplace_back("SqlToSqlEncoding", t.SqlFileEncoding);
  std::string fields;
  for (size_t i = 0; i < DestColumnNames.size(); ++i) {
    const std::string& name = DestColumnNames[i];
    // Columns are joined by "|" and each column's fields by "*", as
    // "name*type*dateformat*nullif|name*type*dateformat*nullif".
    if (i) fields += "|";
    fields += text(name) + "*" + text(FTableStruct->AllFieldDBTypes.Value(name)) + "*" + text(DateFormats.Value(name)) +
              "*" + text(NullIfs.Value(name));
  }
  values.emplace_back("DestFields", fields);
  const std::string encodedKey = EncodedKey("DestFields");
  if (encode) values.emplace_back(encodedKey, "1");
  ini.WriteSectionValues(section, values);
  // Removes a flag left by an earlier encoded save, so plain text is not decoded on load.
  if (!encode && ini.ValueExists(section, encodedKey)) ini.DeleteKey(section, encodedKey);
}

void TTableDestOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  TDestTableOptions& t = TableOptions;
  // Prefers the Dest-prefixed key and falls back to the unprefixed one; if both are missing the
  // result is an empty string.
  auto read = [&](const char* key, const char* fallback) {
    if (ini.ValueExists(section, key)) return ini.ReadString(section, key, "");
    return ini.ReadString(section, fallback, "");
  };
  SchemaOptions.Schema = read("DestSchema", "Schema");
  t.Schema = SchemaOptions.Schema;
  t.TableName = read("DestTable", "Table");
  // Any other number would quietly append where a replace or upsert was meant.
  const int loadType = ini.ReadString(section, "LoadType", "").empty() ? 0 : ini.ReadInteger(section, "LoadType", -1);
  if (loadType < 0 || loadType > 3)
    RaiseInvalidValue(ini, section, "LoadType", "\"0\" (Append), \"1\" (Replace), \"2\" (Update), \"3\" (Upsert)");
  t.LoadType = kLoadTypes[loadType];
  // Only the exact text "1" turns on decoding, for both the update key and every field part.
  const bool encoded = ini.ReadString(section, EncodedKey("DestFields"), "") == "1";
  auto text = [encoded](const std::string& s) { return encoded ? DecodeListItem(s) : s; };
  t.UpdateKey = text(ini.ReadString(section, "UpdateKey", ""));
  t.SaveToSql = ReadCheckedBool(ini, section, "SaveToSql", false);
  t.SqlFileName = ini.ReadString(section, "SaveToSqlFile", "");
  t.SqlFileEncoding =
      ReadCheckedChoice(ini, section, "SqlToSqlEncoding", "", {"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode"});
  std::string value = read("DestFields", "Fields");
  // Columns are cleared before the empty check, so an absent field list leaves no columns.
  ClearColumns();
  if (value.empty()) return;
  char sep = '*';
  // Without "*", the separator is whichever of "," and "#" comes first: in "A,x#y" the comma at 1
  // wins. With neither present it stays "*".
  if (value.find('*') == std::string::npos) {
    size_t best = std::string::npos;
    for (char c : {',', '#', '*'}) {
      size_t p = value.find(c);
      if (p < best) {
        best = p;
        sep = c;
      }
    }
  }
  for (const std::string& item : Split(value, '|')) {
    std::vector<std::string> parts = Split(item, sep);
    // An item with fewer than three parts aborts the load; columns added from earlier items
    // remain.
    if (parts.size() < 3) throw EError("TTableDestOptions.LoadFromFile, Parse Fields Error.");
    // The second part, where SaveToIni writes the DB type, is not passed to AddColumn. A
    // three-part item gives an empty first value and uses its third part as the second.
    if (parts.size() == 3)
      AddColumn(text(parts[0]), "", text(parts[2]), false);
    else
      AddColumn(text(parts[0]), text(parts[2]), text(parts[3]), false);
  }
}

bool TTableDestOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TTableDestOptions*>(&other);
  // Both sides must be Table destinations; a model of any other type compares unequal.
  return o && SchemaOptions == o->SchemaOptions && TableOptions == o->TableOptions && TDestOptions::Equals(other);
}

std::string TTableDestOptions::Describe() const {
  std::string text = TDestOptions::Describe() + "\r\nDest Field Types:\r\n";
  for (const std::string& name : DestColumnNames)
    text += name + "=" + std::string(FieldTypeName(FTableStruct->FieldTypeOf(name))) + "\r\n";
  text += "Dest All Field DB Type:\r\n";
  for (const std::string& line : FTableStruct->AllFieldDBTypes.ToLines()) text += line + "\r\n";
  return text;
}

void TTableDestOptions::EnsureFactories() {
  if (!FDbFactory && GetDestDBObjectFactory()) SetFactories(GetDestDBObjectFactory(), GetDestConvertObjectFactory());
  // Throws unless both factories are set, so the steps that follow use them without checks.
  if (!FDbFactory || !FConvertFactory) throw EError("TTableDestOptions: the destination database is not set up.");
}

void TTableDestOptions::PrepareConvert() {
  EnsureFactories();
  // Clearing first means a blank table name leaves an empty structure rather than the previous
  // one.
  FTableStruct->Clear();
  TDestTableOptions& t = TableOptions;
  t.Schema = SchemaOptions.Schema;
  if (Trim(t.TableName).empty()) return;
  FTableStruct->Schema = t.Schema;
  FTableStruct->TableName = t.TableName;
  FTableStruct->LoadType = t.LoadType;
  FTableStruct->Keys = t.UpdateKey;
  FTableStruct->FillStruct();
  // An empty column selection keeps whatever columns FillStruct left.
  if (!DestColumnNames.empty()) {
    FTableStruct->ColumnNames = DestColumnNames;
    FTableStruct->DateFormats = DateFormats;
    FTableStruct->NullIfs = NullIfs;
  }
}

void TTableDestOptions::CreateWriters() {
  EnsureFactories();
  FDbWriter = FConvertFactory->CreateWriter();
  FSqlWriter = std::make_unique<TSqlWriter>();
}

void TTableDestOptions::FreeWriters() {
  FDbWriter.reset();
  FSqlWriter.reset();
  FDataWriter = nullptr;
  FWritersCreated = false;
}

void TTableDestOptions::PrepareDataWriter() {
  EnsureWriters();
  const TDestTableOptions& t = TableOptions;
  // The script writer is chosen only when saving is on and a file name is given; otherwise rows go
  // to the database. An empty encoding means ANSI.
  if (t.SaveToSql && !t.SqlFileName.empty()) {
    FSqlWriter->SetFileName(t.SqlFileName);
    FSqlWriter->SetEncoding(t.SqlFileEncoding.empty() ? "ANSI" : t.SqlFileEncoding);
    FSqlWriter->SetTableStruct(FTableStruct.get());
    FDataWriter = FSqlWriter.get();
  } else {
    FDbWriter->SetTableStruct(FTableStruct.get());
    FDataWriter = FDbWriter.get();
  }
}

std::string TTableDestOptions::GetDestDescription() const {
  std::string table(Trim(TableOptions.TableName));
  std::string schema(Trim(SchemaOptions.Schema));
  // Without a factory the connection text is empty, giving for example "DB: , Table: main.items".
  std::string text = FDbFactory ? FDbFactory->GetLogon()->GetConnectionText() : std::string();
  return "DB: " + text + ", Table: " + (schema.empty() ? "" : schema + ".") + table;
}

std::string TTableDestOptions::GetItemName() const { return std::string(Trim(TableOptions.TableName)); }

void TTableDestOptions::SetDefaultColumns() {
  ClearColumns();
  // Every field of the table becomes a column; those the date matcher recognises get "auto detect"
  // in place of a fixed date format.
  for (const std::string& name : FTableStruct->AllFieldNames)
    AddColumn(name, FDateFormatMatcher->IsDateColumn(name) ? "auto detect" : "", "", false);
}
