/*
 * Turns the arrays of one JSON record into child tables. Member names are folded into a tree of
 * nodes, with node 0 for the record and one root per table, so a path met again maps to the same
 * table and column. Each element becomes a row pointing at its parent row, and its cells hold
 * offsets into one shared text buffer. Nested arrays are queued and added after the element's own
 * cells.
 */
#include "json/JsonChildRows.h"

#include <atomic>
#include <limits>

#include "infra/Exception.h"
#include "json/dwsJSON.h"
#include "json/NameFold.h"

namespace {

// Offsets into one record's text are 32-bit.
void CheckSize(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw EError("Child Tables: the arrays of one record hold more than 4 GB of text.");
}

}  // namespace

void TJsonChildRows::Reset() {
  // The counter is shared by all instances, so each Reset gets a number not given before in the
  // process.
  static std::atomic<std::uint64_t> generations{0};
  FRecord = TChildRecord();
  FRecord.Generation = ++generations;
  FNodes.assign(1, TNode());
  FTableRoot.clear();
  FPending.clear();
}

int TJsonChildRows::Child(int node, std::string_view name) {
  TNode& n = FNodes[node];
  const std::size_t count = n.Children.size();
  if (count > 0) {
    // Elements usually repeat their members in the same order.
    std::size_t k = n.Hint < count ? n.Hint : 0;
    if (EqualsLower(FNodes[n.Children[k]].Lower, name)) {
      n.Hint = k + 1;
      return n.Children[k];
    }
    // The hash is compared first, which skips most non-matching names before the folded compare.
    const std::uint32_t h = FoldHash(name);
    for (k = 0; k < count; ++k) {
      const TNode& c = FNodes[n.Children[k]];
      if (c.Hash == h && EqualsLower(c.Lower, name)) {
        FNodes[node].Hint = k + 1;
        return n.Children[k];
      }
    }
  }
  TNode child;
  child.Lower.reserve(name.size());
  for (char c : name) child.Lower.push_back(FoldCase(c));
  child.Hash = FoldHash(name);
  // The path keeps the case of the first spelling met: "items" and "Price" give "items/Price".
  child.Path = FNodes[node].Path.empty() ? std::string(name) : FNodes[node].Path + "/" + std::string(name);
  const int id = static_cast<int>(FNodes.size());
  FNodes.push_back(std::move(child));
  // Indexed again rather than through n, since push_back may have moved the nodes.
  FNodes[node].Children.push_back(id);
  FNodes[node].Hint = FNodes[node].Children.size();
  return id;
}

// The table of the array at this node; made when first met. Its path is
// the parent table's path and the member path within the parent's elements.
int TJsonChildRows::TableAt(int node, int parentTable) {
  // Cached on the node, so the same array in later elements adds rows to one table.
  if (FNodes[node].Table >= 0) return FNodes[node].Table;
  TChildTable table;
  const std::string& member = FNodes[node].Path;
  table.Path = parentTable < 0 ? member : FRecord.Tables[parentTable].Path + "/" + member;
  table.Parent = parentTable;
  const int id = static_cast<int>(FRecord.Tables.size());
  FRecord.Tables.push_back(std::move(table));
  FNodes[node].Table = id;
  // The elements' members are named from the table's own root.
  TNode root;
  // Pushed in table order, so FTableRoot[id] is this table's root. Its empty path gives a scalar
  // element's column the name "value".
  FTableRoot.push_back(static_cast<int>(FNodes.size()));
  FNodes.push_back(std::move(root));
  return id;
}

int TJsonChildRows::ColumnAt(int table, int node) {
  int& column = FNodes[node].Column;
  if (column >= 0) return column;
  std::vector<std::string>& columns = FRecord.Tables[table].Columns;
  column = static_cast<int>(columns.size());
  columns.push_back(FNodes[node].Path.empty() ? std::string("value") : FNodes[node].Path);
  return column;
}

void TJsonChildRows::AddRecordArray(std::string_view path, const TdwsJSONValue* array, int level) {
  int node = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    node = Child(node, path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Record-level arrays have no parent table or row, so both are -1.
  AddArray(TableAt(node, -1), -1, array, level);
}

void TJsonChildRows::AddArray(int table, std::int32_t parentRow, const TdwsJSONValue* array, int level) {
  const int n = array->ElementCount();
  const int root = FTableRoot[table];
  for (int i = 0; i < n; ++i) {
    const TdwsJSONValue* e = array->ElementAt(i);
    // A missing element adds no row, but Index keeps each element's position in the array.
    if (!e) continue;
    TChildRow row;
    row.ParentRow = parentRow;
    row.Index = i;
    row.FirstCell = static_cast<std::uint32_t>(FRecord.Cells.size());
    std::vector<TChildRow>& rows = FRecord.Tables[table].Rows;
    const auto rowIndex = static_cast<std::int32_t>(rows.size());
    rows.push_back(row);
    // Entries below base belong to enclosing elements and are left for their callers.
    const std::size_t base = FPending.size();
    if (e->Kind() == jvtObject) {
      WalkObject(table, root, e, level - 1);
    } else if (e->Kind() == jvtArray && level - 1 >= 1) {
      // An array of arrays: the inner ones are rows of a table of their own.
      FPending.push_back(TPending{Child(root, "value"), e, level - 1});
    } else {
      Put(table, root, e);
    }
    TChildRow& mine = FRecord.Tables[table].Rows[static_cast<std::size_t>(rowIndex)];
    // FirstCell 10 with 14 cells now gives a CellCount of 4.
    mine.CellCount = static_cast<std::uint32_t>(FRecord.Cells.size()) - mine.FirstCell;
    // The element's own cells stay together; its arrays follow.
    for (std::size_t k = base; k < FPending.size(); ++k) {
      // Copied and indexed by k, since the nested AddArray pushes to FPending and may move it.
      const TPending p = FPending[k];
      AddArray(TableAt(p.Node, table), rowIndex, p.Array, p.Level);
    }
    FPending.resize(base);
  }
}

void TJsonChildRows::WalkObject(int table, int node, const TdwsJSONValue* obj, int level) {
  const int n = obj->ElementCount();
  const TdwsJSONPair* pairs = obj->Pairs();
  for (int i = 0; i < n; ++i) {
    const TdwsJSONValue* v = &pairs[i].Value;
    const int child = Child(node, pairs[i].Name());
    // Arrays within the level limit are queued. Deeper ones, like objects below level 2, are
    // stored by Put as JSON text.
    if (v->Kind() == jvtArray && level >= 1) {
      FPending.push_back(TPending{child, v, level});
      continue;
    }
    if (v->Kind() == jvtObject && level >= 2)
      WalkObject(table, child, v, level - 1);
    else
      Put(table, child, v);
  }
}

void TJsonChildRows::Put(int table, int node, const TdwsJSONValue* value) {
  TChildCell cell;
  cell.Column = static_cast<std::uint32_t>(ColumnAt(table, node));
  cell.Offset = static_cast<std::uint32_t>(FRecord.Text.size());
  // A null cell has no text and length 0. A number keeps its text and is flagged. An object or
  // array is written as JSON.
  if (value->Kind() == jvtNull) {
    cell.Null = true;
  } else if (value->IsImmediate()) {
    FRecord.Text.append(ImmediateText(value));
    if (value->Kind() == jvtNumber) cell.Number = TChildCell::kNumberText;
  } else {
    value->AppendJSON(FRecord.Text);
  }
  CheckSize(FRecord.Text.size());
  cell.Length = static_cast<std::uint32_t>(FRecord.Text.size()) - cell.Offset;
  FRecord.Cells.push_back(cell);
}
