#pragma once
// The rows one record gives its child tables (the "Child Tables" array
// mode): plain values, produced by the reader together with the record's
// own values and written by the destination together with its row. A
// record's TChildRecord owns its text, so it can be copied (or swapped) into
// whatever carries the record's values from the reading side to the writer.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TChildCell {
  // kNumberText: a JSON number, not read yet.
  enum TNumber : std::uint8_t { kNotNumber, kNumberText, kInteger, kReal };

  std::uint32_t Column = 0;  // into the table's Columns
  std::uint32_t Offset = 0;  // into TChildRecord::Text
  std::uint32_t Length = 0;
  bool Null = false;  // a JSON null; a member the element lacks has no cell
  // A JSON number, read once on the reading side of a two-thread run
  // (TChildRecord::ReadNumbers): the writer binds it to numeric columns
  // without reading the text again.
  TNumber Number = kNotNumber;
  union {
    std::int64_t Integer = 0;
    double Real;
  };

  // Reads a whole text (no blanks around it) as an integer, else as a real;
  // false, and no number, when it is neither.
  bool ReadNumber(std::string_view text);
};

struct TChildRow {
  // The parent's row among this record's rows of the parent table; -1 for
  // the record's own row.
  std::int32_t ParentRow = -1;
  std::int32_t Index = 0;  // the element's position in its array
  std::uint32_t FirstCell = 0;
  std::uint32_t CellCount = 0;
};

struct TChildTable {
  // The array's member path from the record ("items", "addr/phones",
  // "items/tags" for an array inside the elements of "items").
  std::string Path;
  // The parent table's index in TChildRecord::Tables; -1: the record's table.
  int Parent = -1;
  // Member paths of the elements ("sku", "dims/w"; "value" for scalars), in
  // the order first met; grows while records are read.
  std::vector<std::string> Columns;
  std::vector<TChildRow> Rows;
};

struct TChildRecord {
  // A parent table always comes before its children. Tables stay listed
  // (with their columns) from record to record; only the rows change.
  std::vector<TChildTable> Tables;
  std::vector<TChildCell> Cells;
  std::string Text;
  // Changes when the tables are numbered anew (another reader, a reopened
  // one): whoever maps them by their numbers maps them again.
  std::uint64_t Generation = 0;

  void ClearRows() {
    for (TChildTable& t : Tables) t.Rows.clear();
    Cells.clear();
    Text.clear();
  }
  std::string_view Value(const TChildCell& c) const { return std::string_view(Text).substr(c.Offset, c.Length); }
  // Reads the JSON numbers of the cells (kNumberText) as numbers.
  void ReadNumbers();
  std::int64_t RowCount() const {
    std::int64_t n = 0;
    for (const TChildTable& t : Tables) n += static_cast<std::int64_t>(t.Rows.size());
    return n;
  }
};

// Rows a run wrote to one table; -1 for the records' own table, whose rows
// are the run's written rows.
struct TTableRowCount {
  std::string Table;
  std::int64_t Rows = 0;
};

// A reader that can give each record's child rows.
class TChildRowSource {
 public:
  virtual ~TChildRowSource() = default;
  // Child rows are produced (the "Child Tables" mode is on).
  virtual bool ChildRowsOn() const = 0;
  // The current record's child rows; valid until the reader moves on.
  virtual const TChildRecord* CurrentChildRows() const = 0;
};

// A writer that can put child rows beside each record's row.
class TChildRowSink {
 public:
  virtual ~TChildRowSink() = default;
  // Before the work begins: whether records come with child rows.
  virtual void UseChildTables(bool on) = 0;
  // The child rows of the record the next Write writes (null: none).
  virtual void SetChildRecord(const TChildRecord* record) = 0;
  // The records' own table (rows -1), then the rows that stayed in each
  // child table, parents first.
  virtual std::vector<TTableRowCount> ChildRowCounts() const = 0;
};
