/*
 * Converts "Create Table" grid rows to and from a table description and checks them before
 * creation. Proposals or an existing table's description become rows; BuildTableInfo turns rows
 * back into a description, trimming each name and value. CheckCreateTable returns only the first
 * problem, with its place, 0-based row and grid column to select.
 */
#include "ui/destination/CreateTableRules.h"

#include <algorithm>

#include "engine/NameValueList.h"
#include "infra/StrUtil.h"
#include "sqlite/TableCreator.h"
#include "ui/destination/ColumnNaming.h"

namespace {
using TProblem = TCreateTableProblem;

std::string Trimmed(const std::string& s) { return std::string(Trim(s)); }

TProblem Problem(TProblem::TPlace place, int row, int column, std::string message) {
  return {place, row, column, std::move(message)};
}

// q and r are 1-based; for equal names at the second and fifth rows this gives "... at row 2 and
// row 5".
std::string Duplicate(const char* what, const std::string& name, int q, int r) {
  return std::string("Duplicate ") + what + " name \"" + name + "\" at row " + std::to_string(q) + " and row " +
         std::to_string(r);
}

// The 1-based row of an earlier row with the same name, 0 when none.
template <typename TRows>
int EarlierRowNamed(const TRows& rows, int r) {
  // Trimmed names are compared with SameText; for rows "a", "b", "a " and r = 2 this returns 1.
  const std::string name = Trimmed(rows[r].Name);
  for (int q = 0; q < r; ++q)
    if (SameText(Trimmed(rows[q].Name), name)) return q + 1;
  return 0;
}
}  // namespace

TColumnRows ProposedColumnRows(TTableCreator& creator, const TNameValueList& proposals) {
  TColumnRows rows;
  std::vector<std::string> used;
  rows.reserve(proposals.Count());
  used.reserve(proposals.Count());
  for (const auto& [source, type] : proposals) {
    TCreateColumnsModel::TRow row;
    // Names already given to earlier rows are passed in, so each new name is made unique against
    // them, within the creator's maximum name length.
    row.Name = UniqueColumnName(creator.NormalizeFieldName(source), used, creator.GetMaxFieldNameLength());
    // An empty proposed type falls back to the creator's default, and DetectedType keeps that
    // starting type.
    row.Type = type.empty() ? creator.DefaultColumnType() : type;
    row.DetectedType = row.Type;
    used.push_back(row.Name);
    rows.push_back(std::move(row));
  }
  return rows;
}

TColumnRows ColumnRowsOf(const TTableInfo& info) {
  TColumnRows rows;
  for (const std::string& name : info.ColumnNames) {
    TCreateColumnsModel::TRow row;
    row.Name = name;
    row.Type = info.Types.Value(name);
    row.Default = info.Defaults.Value(name);
    row.NotNull = info.IsNotNull(name);
    row.PrimaryKey = info.IsPrimaryKey(name);
    row.AutoIncrement = info.IsAutoIncrement(name);
    row.DetectedType = row.Type;
    rows.push_back(std::move(row));
  }
  return rows;
}

TIndexRows IndexRowsOf(const TTableInfo& info) {
  TIndexRows rows;
  // Each index's columns are looked up by the index name in IndexColumns.
  for (const auto& [name, kind] : info.IndexKinds) rows.push_back({name, info.IndexColumns.Value(name), kind});
  return rows;
}

TTableInfo BuildTableInfo(const std::string& schema, const std::string& tableName, const TColumnRows& columns,
                          const TIndexRows& indexes) {
  TTableInfo info;
  info.Schema = schema;
  info.TableName = Trimmed(tableName);
  for (const auto& c : columns) {
    const std::string name = Trimmed(c.Name);
    info.ColumnNames.push_back(name);
    info.Types.SetValue(name, Trimmed(c.Type));
    info.NotNulls.SetValue(name, TTableInfo::Mark(c.NotNull));
    info.PrimaryKeys.SetValue(name, TTableInfo::Mark(c.PrimaryKey));
    info.AutoIncrements.SetValue(name, TTableInfo::Mark(c.AutoIncrement));
    info.Defaults.SetValue(name, Trimmed(c.Default));
  }
  for (const auto& i : indexes) {
    const std::string name = Trimmed(i.Name);
    info.IndexColumns.SetValue(name, Trimmed(i.Columns));
    // Only the exact text "UNIQUE" is kept; any other kind, including "unique", is stored as
    // NON_UNIQUE.
    info.IndexKinds.SetValue(name, i.Kind == "UNIQUE" ? "UNIQUE" : "NON_UNIQUE");
  }
  return info;
}

TCreateTableProblem CheckCreateTable(TTableCreator& creator, const std::string& tableName, const TColumnRows& columns,
                                     const TIndexRows& indexes) {
  using C = TCreateColumnsModel;
  using I = TCreateIndexesModel;
  const std::string table = Trimmed(tableName);
  // Checks run table name, then columns, then indexes, and the first failure returns, so later
  // rows are not checked.
  if (table.empty()) return Problem(TProblem::kTableName, -1, -1, "Please input Table Name");
  if (std::string m = creator.CheckTableName(table); !m.empty()) return Problem(TProblem::kTableName, -1, -1, m);
  if (columns.empty()) return Problem(TProblem::kColumns, -1, -1, "No Field, Please add");
  const auto& lobs = creator.LobTypeList();
  for (int r = 0; r < static_cast<int>(columns.size()); ++r) {
    const auto& c = columns[r];
    // Messages count rows from 1, while the problem's Row stays 0-based for selecting the grid
    // cell.
    const std::string row = std::to_string(r + 1);
    const std::string name = Trimmed(c.Name);
    const std::string type = Trimmed(c.Type);
    if (name.empty()) return Problem(TProblem::kColumns, r, C::clmName, "Please input Field Name, Row: " + row);
    if (std::string m = creator.CheckFieldName(name); !m.empty())
      return Problem(TProblem::kColumns, r, C::clmName, m + " Row: " + row);
    if (type.empty()) return Problem(TProblem::kColumns, r, C::clmType, "Please select Data Type, Row: " + row);
    // The type is matched with SameText against the creator's LOB types, so a primary key on such
    // a column is rejected.
    const bool lob = std::any_of(lobs.begin(), lobs.end(), [&](const std::string& t) { return SameText(t, type); });
    if (lob && c.PrimaryKey)
      return Problem(TProblem::kColumns, r, C::clmPrimaryKey, "can not set primary key to data type " + type);
    // Duplicates are checked last for each row, so a blank or invalid name is reported as that
    // instead.
    if (int q = EarlierRowNamed(columns, r))
      return Problem(TProblem::kColumns, r, C::clmName, Duplicate("column", name, q, r + 1));
  }
  for (int r = 0; r < static_cast<int>(indexes.size()); ++r) {
    const auto& i = indexes[r];
    const std::string row = std::to_string(r + 1);
    const std::string name = Trimmed(i.Name);
    if (name.empty()) return Problem(TProblem::kIndexes, r, I::clmName, "Please input Index Name, Row: " + row);
    if (std::string m = creator.CheckIndexName(name); !m.empty())
      return Problem(TProblem::kIndexes, r, I::clmName, m + " Row: " + row);
    if (Trimmed(i.Columns).empty())
      return Problem(TProblem::kIndexes, r, I::clmColumns, "Please input Columns, Row: " + row);
    if (int q = EarlierRowNamed(indexes, r))
      return Problem(TProblem::kIndexes, r, I::clmName, Duplicate("index", name, q, r + 1));
  }
  // A default problem has place kNone, so Failed() is false.
  return {};
}
