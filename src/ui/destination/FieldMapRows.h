#pragma once
// The rows of the columns map (one per source column) and the table's field
// names they pick from; plain data, so the mapping rules need no widgets.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TFieldMapRow {
  bool Include = true;
  std::string FileColumn;
  int TableField = -1;  // index into the field names; -1 (or out of range) is none
  std::string Format;
  std::string NullIf;
};

class TFieldMapRows {
 public:
  std::vector<TFieldMapRow> Rows;

  int Count() const { return static_cast<int>(Rows.size()); }
  // Adds or drops rows at the end.
  void SetCount(int count) { Rows.resize(count < 0 ? 0 : count); }
  void SetFieldNames(std::vector<std::string> names);
  const std::vector<std::string>& FieldNames() const { return FFieldNames; }
  // Ignoring case; -1 when absent.
  int IndexOfField(std::string_view name) const;
  // Empty when the row picks no field of the table.
  const std::string& TableField(int row) const;
  void SetTableField(int row, std::string_view name) { Rows[row].TableField = IndexOfField(name); }

 private:
  std::vector<std::string> FFieldNames;
  std::unordered_map<std::string, int> FIndexByLowerName;
};
