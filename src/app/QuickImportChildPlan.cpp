/*
 * Builds the child-table plan in two phases. Observe is called once per record: it folds each of
 * the record's child tables into a planned table keyed by its path, without regard to case, and
 * feeds that table's non-null cell values to the table's own type scan. Statements then turns each
 * planned table, in first-seen order, into a CREATE TABLE statement and an optional index on the
 * link column. PlanFor keeps the record-to-plan maps in FPlanOf and FColumnOf until the record's
 * Generation changes, and Observe reads and extends them.
 */
#include "app/QuickImportChildPlan.h"

#include <algorithm>

#include "app/QuickImportTypeScan.h"
#include "infra/StrUtil.h"
#include "sqlite/ChildTableWriter.h"
#include "sqlite/DBHelper.h"
#include "sqlite/TableCreator.h"
#include "sqlite/TableInfo.h"

TQuickImportChildPlan::TQuickImportChildPlan() = default;
TQuickImportChildPlan::~TQuickImportChildPlan() = default;

// Maps the record's table at position recordTable to its plan entry, mapping earlier positions
// first. A new Generation means the record's table list may differ, so both cached maps are
// dropped. Each table's Parent must be an earlier position, because its plan entry is looked up in
// FPlanOf while the child is mapped.
int TQuickImportChildPlan::PlanFor(const TChildRecord& record, int recordTable) {
  if (FMapped != record.Generation) {
    FMapped = record.Generation;
    FPlanOf.clear();
    FColumnOf.clear();
  }
  while (static_cast<int>(FPlanOf.size()) <= recordTable) {
    const TChildTable& t = record.Tables[FPlanOf.size()];
    // "Items" in one record and "items" in another share one plan entry and one scan; the first
    // spelling seen becomes Path.
    const auto [it, added] = FByLowerPath.emplace(LowerCase(t.Path), static_cast<int>(FTables.size()));
    if (added) {
      TPlanned p;
      p.Path = t.Path;
      // A parent is always in the plan before its child, so plan order puts parents first; marking
      // HasChildren later gives the parent an _id key for the child to refer to.
      p.Parent = t.Parent < 0 ? -1 : FPlanOf[static_cast<std::size_t>(t.Parent)];
      p.Scan = std::make_unique<TQuickImportTypeScan>();
      if (p.Parent >= 0) FTables[static_cast<std::size_t>(p.Parent)].HasChildren = true;
      FTables.push_back(std::move(p));
    }
    FPlanOf.push_back(it->second);
    // One empty column map per mapped position; Observe fills it.
    FColumnOf.emplace_back();
  }
  return FPlanOf[static_cast<std::size_t>(recordTable)];
}

void TQuickImportChildPlan::Observe(const TChildRecord& record) {
  for (std::size_t r = 0; r < record.Tables.size(); ++r) {
    const TChildTable& t = record.Tables[r];
    // Each cell goes through two maps: the record's table to a plan entry, then the table's column
    // position to the scan's column, found by name so that records with differently ordered
    // columns still meet.
    const int plan = PlanFor(record, static_cast<int>(r));
    TQuickImportTypeScan& scan = *FTables[static_cast<std::size_t>(plan)].Scan;
    std::vector<int>& columns = FColumnOf[r];
    while (columns.size() < t.Columns.size()) columns.push_back(scan.ColumnIndex(t.Columns[columns.size()]));
    for (const TChildRow& row : t.Rows)
      for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c) {
        const TChildCell& cell = record.Cells[c];
        // Null cells are no evidence; a column with only nulls has no values and comes out as
        // TEXT.
        if (!cell.Null) scan.ObserveValue(columns[cell.Column], record.Value(cell));
      }
  }
}

std::vector<std::string> TQuickImportChildPlan::TableNames(const std::string& parent) const {
  std::vector<std::string> names;
  // The names follow the writer's naming rule, so the tables made here are the ones the writer
  // fills.
  for (const TPlanned& p : FTables) names.push_back(TChildTableWriter::TableName(parent, p.Path));
  return names;
}

std::vector<std::string> TQuickImportChildPlan::Statements(TTableCreator& creator, const std::string& parent,
                                                           const std::string& parentKey,
                                                           const std::string& parentKeyType,
                                                           const std::vector<std::string>& existing,
                                                           bool indexLinks) const {
  std::vector<std::string> out;
  const std::vector<std::string> names = TableNames(parent);
  for (std::size_t i = 0; i < FTables.size(); ++i) {
    const TPlanned& p = FTables[i];
    const std::string& name = names[i];
    const bool top = p.Parent < 0;
    const std::string& up = top ? parent : names[static_cast<std::size_t>(p.Parent)];
    TTableInfo info;
    info.TableName = name;
    std::vector<std::string> used;
    // Names are made unique within the table without regard to case by suffixing _2, _3 and so on.
    // For example, a scanned column that normalises to "_index" becomes "_index_2". An empty name
    // becomes "value".
    auto add = [&](std::string field, const std::string& type) {
      if (field.empty()) field = "value";
      std::string unique = field;
      for (int n = 2; std::find(used.begin(), used.end(), LowerCase(unique)) != used.end(); ++n)
        unique = field + "_" + std::to_string(n);
      used.push_back(LowerCase(unique));
      info.ColumnNames.push_back(unique);
      info.Types.SetValue(unique, type);
      return unique;
    };
    // A table with tables below it is referred to by its rowid, named.
    std::string key;
    if (p.HasChildren) {
      key = add("_id", "INTEGER");
      info.PrimaryKeys.SetValue(key, TTableInfo::kTrue);
    }
    // The link is named after the table above it plus "_id". A top table's link takes the parent
    // key's type; a nested table's link refers to its parent's INTEGER _id.
    const std::string link = add(creator.NormalizeFieldName(up + "_id"), top ? parentKeyType : "INTEGER");
    add("_index", "INTEGER");
    for (const TScannedColumn& c : p.Scan->Result()) {
      // Dates stay as the records write them: the column says DATE only
      // when that text is already the database's form.
      std::string type = c.Type;
      if (!c.DateFormat.empty() && c.DateFormat != "yyyy-mm-dd" && c.DateFormat != "yyyy-mm-dd hh24:mi:ss")
        type = "TEXT";
      add(creator.NormalizeFieldName(c.Name), type);
    }
    // A table already present gives no statements, neither CREATE nor index.
    if (std::any_of(existing.begin(), existing.end(), [&](const std::string& e) { return SameText(e, name); }))
      continue;
    const std::string refKey = top ? parentKey : "_id";
    creator.SetTableInfo(&info);
    creator.Build();
    std::string sql = creator.CreateSql();
    // The FOREIGN KEY clause goes before the last closing parenthesis, after backing over the
    // whitespace before it, so it follows the last column.
    std::size_t close = sql.rfind(')');
    while (close > 0 && static_cast<unsigned char>(sql[close - 1]) <= ' ') --close;
    TDBHelper* h = creator.Helper();
    sql.insert(close, ",\nFOREIGN KEY (" + h->QuoteName(link) + ") REFERENCES " + h->QuoteName(up) + " (" +
                          h->QuoteName(refKey) + ")");
    std::string clean;
    for (char c : sql)
      if (c != '\r') clean += c;
    out.push_back(clean);
    // Update and Upsert find a row's children by the link, for every
    // record; an append-only table goes faster without the index.
    if (!indexLinks) continue;
    // The index is named "ix_", then the table name, "_" and the link column; for table T and link
    // L it is ix_T_L.
    out.push_back("create index " + h->QuoteName("ix_" + name + "_" + link) + " on " + h->QuoteName(name) + " (" +
                  h->QuoteName(link) + ")");
  }
  return out;
}
