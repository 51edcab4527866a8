#pragma once
// A query that hands its rows out a few at a time, so a result of millions
// of rows costs only what has been fetched. Between fetches no statement is
// left running: a statement that has stepped holds a read transaction, and
// that would lock every writer (another process's import too) out of the
// file for as long as a grid stays open. Each fetch therefore picks up
// after the last row it handed out: by rowid for a plain select of one
// table, by offset otherwise. The rows of a plain select from one table
// carry their rowid, which makes them editable.
#include <cstdint>
#include <optional>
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
  // How the next rows are found again.
  enum class TResume : std::uint8_t { RowId, Offset, Buffered };

  // Prepares the first statement of sql (nothing runs yet); raises ESqliteError.
  TSqliteCursor(TSqliteConnection* connection, const std::string& sql);
  ~TSqliteCursor();
  TSqliteCursor(const TSqliteCursor&) = delete;
  TSqliteCursor& operator=(const TSqliteCursor&) = delete;

  const std::vector<TSqliteColumn>& Columns() const { return FColumns; }
  // The next count rows at most (all remaining ones when count < 0). The
  // statement is reset afterwards unless keepOpen: a caller that fetches on
  // at once (every row, in portions) spares the seek and calls Release
  // when it is done.
  std::vector<TSqliteRow> Fetch(int count, bool keepOpen = false);
  void Release();
  bool AtEnd() const { return FAtEnd; }
  std::int64_t Fetched() const { return FFetched; }
  // The table whose rows these are, when the result is editable.
  const std::string& EditTable() const { return FEditTable; }
  TResume Resume() const { return FResume; }

  // Rows the statement returns, by its own count statement.
  static std::int64_t Count(TSqliteConnection* connection, const std::string& sql);
  // UPDATE table SET column = value WHERE rowid = ? with bound values;
  // returns the rows changed.
  static int UpdateCell(TSqliteConnection* connection, const std::string& table, const std::string& column,
                        std::int64_t rowId, const TSqliteCell& value);

 private:
  // The statement with rowid as its first column, or "" when its rows are
  // not those of one table.
  std::string EditableText(const std::string& body, bool& keyed);
  void ReadColumns(sqlite3_stmt* stmt, int first);
  void ReadRow(TSqliteRow& row) const;
  void Rewind();
  std::vector<TSqliteRow> FetchBuffered(int count);

  TSqliteConnection* FConnection;
  sqlite3_stmt* FStmt = nullptr;
  TResume FResume = TResume::Offset;
  int FFirstColumn = 0;  // 1 when column 0 is the rowid
  bool FAtEnd = false;
  bool FLive = false;                  // stepped and not reset: the next step gives the next row
  std::optional<TSqliteRow> FPending;  // stepped while live, not handed out yet
  std::int64_t FFetched = 0;
  std::int64_t FNextRowId = INT64_MIN;
  std::vector<TSqliteRow> FBuffer;  // Buffered: every row, read at the first fetch
  bool FBuffered = false;
  std::string FEditTable;
  std::vector<TSqliteColumn> FColumns;
};
