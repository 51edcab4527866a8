#pragma once
// The "Child Tables" array mode's half in the reader: the arrays of a
// record become rows of child tables (an element's members as columns, its
// position as the index), arrays inside the elements rows of their own
// tables, down to the sub-level. Member names are matched without regard
// to case, as the record's columns are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ChildRows.h"

class TdwsJSONValue;

class TJsonChildRows {
 public:
  // Forgets every table (a new open of the reader).
  void Reset();
  // A new record: its rows go, the tables and columns met so far stay.
  void ClearRows() { FRecord.ClearRows(); }
  // An array of the record, at the record's member path, met at the given
  // level of the walk (its elements are walked one level lower).
  void AddRecordArray(std::string_view path, const TdwsJSONValue* array, int level);
  const TChildRecord& Record() const { return FRecord; }

 private:
  struct TNode {
    std::string Lower;  // the member name in lower case
    std::uint32_t Hash = 0;
    std::vector<int> Children;
    std::size_t Hint = 0;
    int Column = -1;  // the column this member path fills
    int Table = -1;   // the child table of an array at this path
    std::string Path;
  };

  int Child(int node, std::string_view name);
  int TableAt(int node, int parentTable);
  int ColumnAt(int table, int node);
  void AddArray(int table, std::int32_t parentRow, const TdwsJSONValue* array, int level);
  // An element's members; its arrays wait in FPending until its cells are done.
  void WalkObject(int table, int node, const TdwsJSONValue* obj, int level);
  void Put(int table, int node, const TdwsJSONValue* value);

  TChildRecord FRecord;
  std::vector<TNode> FNodes;    // node 0: the record; each table's root node below
  std::vector<int> FTableRoot;  // per table: the node its element members start at
  struct TPending {
    int Node;
    const TdwsJSONValue* Array;
    int Level;
  };
  std::vector<TPending> FPending;
};
