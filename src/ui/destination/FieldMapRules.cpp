/*
 * Widget-free rules for the columns map. They fill one row per source column, guess each row's
 * table field, and check the map before saving. They also move the map to and from the source and
 * destination options. SaveFieldMap writes the included rows in row order, and LoadFieldMap
 * rebuilds the rows from those stored lists.
 */
#include "ui/destination/FieldMapRules.h"

#include <algorithm>

#include "engine/DestOptions.h"
#include "engine/SourceOptions.h"
#include "infra/StrUtil.h"

namespace {
const char* const kNull = "NULL";

// Path and qualifier characters become underscores, e.g. "order.id" becomes "order_id", as a
// second try at a field name.
std::string Cleaned(std::string name) {
  for (char& c : name)
    if (c == '.' || c == ':' || c == '\\' || c == '/') c = '_';
  return name;
}
}  // namespace

void FillSourceRows(TFieldMapRows& map, const std::vector<std::string>& sourceColumns) {
  map.SetCount(static_cast<int>(sourceColumns.size()));
  // Each row starts included and unmapped, with no format and the NULLIF text "NULL".
  for (int i = 0; i < map.Count(); ++i) map.Rows[i] = {true, sourceColumns[i], -1, "", kNull};
}

void AutoMapFields(TFieldMapRows& map, const std::vector<std::string>& sourceColumns, const TDetectFormat& detect) {
  const int fields = static_cast<int>(map.FieldNames().size());
  // Does nothing with no fields or rows, or with fewer source names than rows.
  if (fields == 0 || map.Count() == 0 || static_cast<int>(sourceColumns.size()) < map.Count()) return;
  for (int i = 0; i < map.Count(); ++i) {
    TFieldMapRow& row = map.Rows[i];
    row.Format.clear();
    const std::string name(Trim(sourceColumns[i]));
    // Tries the trimmed name, then its cleaned form, both ignoring case. When the table has
    // exactly as many fields as rows, an unmatched row takes the field at its own position, e.g.
    // row 2 takes field 2.
    row.TableField = map.IndexOfField(name);
    row.NullIf = kNull;
    if (row.TableField < 0) row.TableField = map.IndexOfField(Cleaned(name));
    if (row.TableField < 0 && fields == map.Count()) row.TableField = i;
    // A format is asked for only for a mapped row, given its field name and row index.
    if (row.TableField >= 0 && detect) row.Format = detect(map.TableField(i), i);
  }
}

TFieldMapProblem CheckFieldMap(const TFieldMapRows& map) {
  std::vector<int> included;
  for (int i = 0; i < map.Count(); ++i)
    if (map.Rows[i].Include) included.push_back(i);
  // Row -1 means no single row is at fault.
  if (included.empty()) return {-1, "please select table fields."};
  for (int i : included)
    if (map.TableField(i).empty()) return {i, "please config field #" + std::to_string(i + 1)};
  // Each pair is seen in both orders, and the first duplicate reports row j against row i.
  // Example: rows 0 and 2 on one field give "field #3 should not same as field #1".
  for (size_t a = 0; a < included.size(); ++a)
    for (size_t b = 0; b < included.size(); ++b) {
      const int i = included[a], j = included[b];
      if (i != j && map.TableField(i) == map.TableField(j))
        return {j, "field #" + std::to_string(j + 1) + " should not same as field #" + std::to_string(i + 1) +
                       " please change it."};
    }
  return {};
}

std::string CheckUpdateKey(const TFieldMapRows& map, const std::string& updateKey) {
  // With no key there is nothing to check. Otherwise the key must equal, case included, the table
  // field of an included row.
  if (updateKey.empty()) return {};
  for (int i = 0; i < map.Count(); ++i)
    if (map.Rows[i].Include && map.TableField(i) == updateKey) return {};
  return "Please check Update Key: " + updateKey;
}

void SaveFieldMap(const TFieldMapRows& map, bool mapColumns, TSourceOptions& source, TDestOptions& dest,
                  const std::function<bool(const std::string&)>& isDateField) {
  source.MapColumns = mapColumns;
  // With mapping off, the stored selections and destination columns are left as they were.
  if (!mapColumns) return;
  source.SelectedColumns.clear();
  source.SelectedColumnNames.clear();
  dest.ClearColumns();
  for (int i = 0; i < map.Count(); ++i) {
    const TFieldMapRow& row = map.Rows[i];
    if (!row.Include) continue;
    // Row positions equal source column positions, because the rows are filled in source order.
    source.SelectedColumns.push_back(i);
    source.SelectedColumnNames.push_back(row.FileColumn);
    const std::string& field = map.TableField(i);
    // Formats are kept only for fields the callback calls date fields; other fields store an empty
    // format.
    const bool date = !field.empty() && isDateField && isDateField(field);
    dest.AddColumn(field, date ? row.Format : std::string(), row.NullIf, false);
  }
}

void LoadFieldMap(TFieldMapRows& map, const TSourceOptions& source, const TDestOptions& dest) {
  FillSourceRows(map, source.ColumnNames);
  // Stored names find their columns again when the source's order changed.
  std::vector<int> selected = source.SelectedColumns;
  if (!source.SelectedColumnNames.empty()) {
    selected.clear();
    for (const std::string& name : source.SelectedColumnNames) {
      const auto it = std::find(source.ColumnNames.begin(), source.ColumnNames.end(), name);
      // A stored name no longer in the source gives -1, which matches no row.
      selected.push_back(it == source.ColumnNames.end() ? -1 : static_cast<int>(it - source.ColumnNames.begin()));
    }
  }
  const auto& entries = dest.DestColumnNames;
  const int count = static_cast<int>(entries.size());
  int k = 0;
  for (int j = 0; j < map.Count(); ++j) {
    TFieldMapRow& row = map.Rows[j];
    // An empty selection means every column is included.
    if (!selected.empty() && std::find(selected.begin(), selected.end(), j) == selected.end()) {
      row.Include = false;
      row.TableField = -1;
      continue;
    }
    row.Include = true;
    if (count > 0) {
      // By default an entry is matched to the k-th included row. With at least as many entries as
      // rows and a stored selection, the entry is instead where k sits in the selection, or none
      // when k is absent.
      int e = k;
      // Nothing stored as selected: every column, in order, so column k is at k.
      if (count >= map.Count() && !selected.empty()) {
        const auto it = std::find(selected.begin(), selected.end(), k);
        e = it == selected.end() ? -1 : static_cast<int>(it - selected.begin());
      }
      if (e >= 0 && e < count) {
        const std::string& field = entries[e];
        map.SetTableField(j, field);
        // Format and NULLIF are read by field name from the destination's stored values.
        row.Format = dest.DateFormats.Value(field);
        row.NullIf = dest.NullIfs.Value(field);
      }
    }
    ++k;
  }
}
