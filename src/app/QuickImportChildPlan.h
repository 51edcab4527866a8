#pragma once
// The child tables a one-command import makes in the "Child Tables" array
// mode: one pass over every record's child rows chooses their columns and
// types (as for the record's own table), then each table is designed with
// its link to the parent row, the element's position and a foreign key.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ChildRows.h"

class TQuickImportTypeScan;
class TTableCreator;

class TQuickImportChildPlan {
 public:
  TQuickImportChildPlan();
  ~TQuickImportChildPlan();

  // Looks at one record's child rows.
  void Observe(const TChildRecord& record);
  bool Empty() const { return FTables.empty(); }

  // The statements that make the child tables of parent (CREATE TABLE and
  // CREATE INDEX), parents first. parentKey/parentKeyType: the parent's
  // column the children refer to. Tables named in existing are not made.
  // indexLinks: each link column gets an index.
  std::vector<std::string> Statements(TTableCreator& creator, const std::string& parent, const std::string& parentKey,
                                      const std::string& parentKeyType, const std::vector<std::string>& existing,
                                      bool indexLinks) const;
  // The child tables' names, parents first.
  std::vector<std::string> TableNames(const std::string& parent) const;

 private:
  struct TPlanned {
    std::string Path;
    int Parent = -1;
    bool HasChildren = false;
    std::unique_ptr<TQuickImportTypeScan> Scan;
  };
  int PlanFor(const TChildRecord& record, int recordTable);

  std::vector<TPlanned> FTables;
  std::unordered_map<std::string, int> FByLowerPath;
  // The last record's tables and columns, mapped to the plan's.
  std::uint64_t FMapped = 0;
  std::vector<int> FPlanOf;
  std::vector<std::vector<int>> FColumnOf;
};
