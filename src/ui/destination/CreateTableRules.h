#pragma once
// What "Create Table" does with its grids, apart from the widgets: the rows
// proposed for source columns, the table description built from the rows
// and the checks run before the table is created.
#include <string>
#include <vector>

#include "sqlite/TableInfo.h"
#include "ui/destination/CreateColumnsModel.h"
#include "ui/destination/CreateIndexesModel.h"

class TNameValueList;
class TTableCreator;

using TColumnRows = std::vector<TCreateColumnsModel::TRow>;
using TIndexRows = std::vector<TCreateIndexesModel::TRow>;

// One row per proposal (name=type): names normalised and made unique, the
// proposed type (or the default column type) kept as the detected one.
TColumnRows ProposedColumnRows(TTableCreator& creator, const TNameValueList& proposals);
// Rows of an existing table, for viewing its structure.
TColumnRows ColumnRowsOf(const TTableInfo& info);
TIndexRows IndexRowsOf(const TTableInfo& info);

TTableInfo BuildTableInfo(const std::string& schema, const std::string& tableName, const TColumnRows& columns,
                          const TIndexRows& indexes);

struct TCreateTableProblem {
  enum TPlace { kNone, kTableName, kColumns, kIndexes };
  TPlace Place = kNone;
  int Row = -1;     // 0-based
  int Column = -1;  // grid column to select
  std::string Message;
  bool Failed() const { return Place != kNone; }
};

// The first problem, in the order the user is told about them.
TCreateTableProblem CheckCreateTable(TTableCreator& creator, const std::string& tableName, const TColumnRows& columns,
                                     const TIndexRows& indexes);
