#pragma once
// A live query that hands its rows out a few at a time, so a result of
// millions of rows costs only what has been fetched. The rows of a plain
// select from one table carry their rowid, which makes them editable.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FieldType.h"

class TSqliteConnection;
struct sqlite3_stmt;

struct TSqliteCell {
  enum TKind : std::uint8_t { Null, Integer, Float, Text, Blob };
  TKind Kind = Null;
  std::string Data;  // text as stored; the bytes of a blob
};

struct TSqliteRow {
  std::int64_t RowId = 0;  // only for an editable result
  std::vector<TSqliteCell> Cells;
};

struct TSqliteColumn {
  std::string Name;
  std::string DeclaredType;
  TFieldType DataType = ftString;
  std::string OriginName;  // the table column behind it (editable results)
};

class TSqliteCursor {
 public:
  // Prepares the first statement of sql; raises ESqliteError.
  TSqliteCursor(TSqliteConnection* connection, const std::string& sql);
  ~TSqliteCursor();
  TSqliteCursor(const TSqliteCursor&) = delete;
  TSqliteCursor& operator=(const TSqliteCursor&) = delete;

  const std::vector<TSqliteColumn>& Columns() const { return FColumns; }
  // Steps at most count rows (all remaining ones when count < 0).
  std::vector<TSqliteRow> Fetch(int count);
  bool AtEnd() const { return FAtEnd; }
  std::int64_t Fetched() const { return FFetched; }
  // The table whose rows these are, when the result is editable.
  const std::string& EditTable() const { return FEditTable; }

  // Rows the statement returns, by its own count statement.
  static std::int64_t Count(TSqliteConnection* connection, const std::string& sql);
  // UPDATE table SET column = value WHERE rowid = ? with bound values;
  // returns the rows changed.
  static int UpdateCell(TSqliteConnection* connection, const std::string& table, const std::string& column,
                        std::int64_t rowId, const TSqliteCell& value);

 private:
  bool TryEditable(const std::string& sql);
  void ReadColumns(int first);
  TSqliteConnection* FConnection;
  sqlite3_stmt* FStmt = nullptr;
  int FFirstColumn = 0;  // 1 when column 0 is the rowid
  bool FAtEnd = false;
  std::int64_t FFetched = 0;
  std::string FEditTable;
  std::vector<TSqliteColumn> FColumns;
};
