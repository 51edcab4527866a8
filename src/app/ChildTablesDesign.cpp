/*
 * Static, stateless helpers for child-table design: On tests the JSON source's array mode,
 * ReaderFor builds a reader from the source's options, Sample feeds up to maxRecords records'
 * child rows into a plan, RowidKey and AddParentKey find or add the key children refer to, and
 * Missing compares a plan's table names with those found.
 */
#include "app/ChildTablesDesign.h"

#include <algorithm>

#include "app/QuickImportChildPlan.h"
#include "infra/StrUtil.h"
#include "json/JsonReader.h"
#include "json/JsonSourceOptions.h"
#include "sqlite/TableInfo.h"

bool TChildTablesDesign::On(const TSourceOptions* source) {
  // A source of another kind gives null here, so On is false for it.
  const auto* json = dynamic_cast<const TJsonSourceOptions*>(source);
  // A record-on path makes the array's elements the rows instead.
  return json && json->ArrayDataMode == kChildTables && json->RecordOn.empty();
}

std::unique_ptr<TJsonReader> TChildTablesDesign::ReaderFor(const TSourceOptions* source) {
  const auto* json = dynamic_cast<const TJsonSourceOptions*>(source);
  if (!json || json->SourceFile.empty()) return nullptr;
  auto reader = std::make_unique<TJsonReader>();
  reader->SetFileName(json->SourceFile);
  reader->DataItem = json->DataItem;
  reader->SubLevel = json->Sublevel;
  reader->RecordOn = json->RecordOn;
  reader->ArrayDataMode = json->ArrayDataMode;
  // Lets members first met in later records still become columns, matching how a run reads the
  // file.
  reader->GrowColumns = true;
  return reader;
}

std::string TChildTablesDesign::RowidKey(const TTableInfo& parent) {
  std::string key;
  int keys = 0;
  // Counts primary-key columns; only exactly one, declared INTEGER (trimmed, case ignored), is
  // returned, so a composite key or a BIGINT key gives "".
  for (const std::string& c : parent.ColumnNames)
    if (parent.IsPrimaryKey(c)) {
      ++keys;
      key = c;
    }
  return keys == 1 && SameText(Trim(parent.Types.Value(key)), "INTEGER") ? key : std::string();
}

std::string TChildTablesDesign::AddParentKey(TTableInfo& parent) {
  auto used = [&](const std::string& name) {
    return std::any_of(parent.ColumnNames.begin(), parent.ColumnNames.end(),
                       [&](const std::string& c) { return SameText(c, name); });
  };
  std::string key = "_id";
  // Names are compared ignoring case: with columns "_id" and "_ID_2" the loop ends at "_id_3".
  for (int n = 2; used(key); ++n) key = "_id_" + std::to_string(n);
  // Put first in ColumnNames; its type and key flag are stored by name.
  parent.ColumnNames.insert(parent.ColumnNames.begin(), key);
  parent.Types.SetValue(key, "INTEGER");
  parent.PrimaryKeys.SetValue(key, TTableInfo::kTrue);
  return key;
}

std::vector<std::string> TChildTablesDesign::Missing(const TQuickImportChildPlan& plan, const std::string& parent,
                                                     const std::vector<std::string>& found) {
  std::vector<std::string> missing;
  // Keeps the plan's own order of tables, only dropping names found names.
  for (const std::string& name : plan.TableNames(parent))
    if (std::none_of(found.begin(), found.end(), [&](const std::string& f) { return SameText(f, name); }))
      missing.push_back(name);
  return missing;
}

void TChildTablesDesign::Sample(TJsonReader& reader, TQuickImportChildPlan& plan, std::int64_t maxRecords) {
  reader.Open();
  // Stops at maxRecords or the end; a maxRecords of zero or less reads nothing but still opens and
  // closes the reader.
  for (std::int64_t n = 0; n < maxRecords && reader.HasNext(); ++n) {
    // A record without child rows is skipped, yet the reader still advances.
    if (const TChildRecord* rows = reader.CurrentChildRows()) plan.Observe(*rows);
    reader.Next();
  }
  reader.Close();
}
