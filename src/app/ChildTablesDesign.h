#pragma once
// What the one-command import and the "Create Table" dialog share when they
// make a parent table and its child tables ("Child Tables" array mode): the
// key the children refer to, a look at the first records' arrays, and which
// of the child tables a plan names a database lacks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TJsonReader;
class TQuickImportChildPlan;
class TSourceOptions;
class TTableInfo;

class TChildTablesDesign {
 public:
  // A JSON source whose arrays go to child tables.
  static bool On(const TSourceOptions* source);
  // A reader over the source's records as the run reads them (members first
  // met late still become columns); null for a source without a file.
  // Raises when the file cannot be read.
  static std::unique_ptr<TJsonReader> ReaderFor(const TSourceOptions* source);
  // The parent's lone INTEGER PRIMARY KEY (its rowid, by name), or "".
  static std::string RowidKey(const TTableInfo& parent);
  // Names the rowid for the children to refer to: "_id" (or "_id_2", ...
  // when a column has that name) as the first column, the INTEGER PRIMARY
  // KEY. Returns the name.
  static std::string AddParentKey(TTableInfo& parent);
  // The plan's tables under parent that found does not name (ignoring
  // case), parents first.
  static std::vector<std::string> Missing(const TQuickImportChildPlan& plan, const std::string& parent,
                                          const std::vector<std::string>& found);
  // The child rows of up to maxRecords records of a reader not yet opened
  // (it is closed afterwards).
  static void Sample(TJsonReader& reader, TQuickImportChildPlan& plan, std::int64_t maxRecords);
};
