#pragma once
// Writes a record's child rows beside its row: finds the child tables of
// the destination by their foreign keys, inserts each record's rows under
// the key of the row just written, replaces a row's children on Update and
// Upsert, empties them all on Replace, and keeps a record and its children
// together with a savepoint (a child that fails takes its parent back).
// A savepoint copies the pages a record touches, so records go without one
// where the child tables cannot refuse a row (no constraint, trigger or
// foreign-key check that could); an insert that fails there all the same
// (a full disk) rolls back the rows since the last commit.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ChildRows.h"

class TSqliteConnection;
struct sqlite3_stmt;

class TChildTableWriter {
 public:
  struct TParent {
    std::string Schema;
    std::string Table;
    // The columns the record's row fills, in the writer's order.
    std::vector<std::string> Columns;
    // The update key (Update, Upsert); empty otherwise.
    std::string Key;
    bool UpdatesRows = false;
  };

  TChildTableWriter(TSqliteConnection* connection, TParent parent);
  ~TChildTableWriter();

  // The child table of an array at a member path ("items", "items/tags").
  static std::string TableName(const std::string& parent, std::string_view path);

  // Finds the child tables and prepares the statements; raises when the
  // parent's key is not among its columns.
  void Open();
  // The parent column whose value the children carry; -1: the row's rowid.
  int LinkColumn() const { return FLinkColumn; }
  // The update key's column (Update, Upsert find the row's rowid by it).
  int KeyColumn() const { return FKeyColumn; }
  // Replace: every child table emptied, children before their parents.
  void EmptyAll();

  // Before the record's own row is written; record: its child rows.
  void BeginRecord(const TChildRecord* record);
  // The record's rows under the row just written; value: the LinkColumn's
  // (or key's) value of the row.
  void WriteRecord(const TChildRecord& record, std::string_view value);
  // The record is kept; its rows count.
  void EndRecord();
  // The record's rows (and its parent's) are undone, with the other rows
  // since the last commit where the record had no savepoint; never raises.
  void UndoRecord();
  // The rows written so far are committed / all were rolled back.
  void NoteCommitted();
  // all: every row was rolled back; else those since the last commit.
  void Discard(bool all = true);
  std::vector<TTableRowCount> Counts() const;
  // The child tables found, parents first.
  std::vector<std::string> TableNames() const;

 private:
  struct TStatement;
  struct TTable;
  TStatement Prepare(const std::string& sql);
  bool TryStep(TStatement& s);
  [[noreturn]] void Fail(const std::string& what);
  void Step(TStatement& s, const std::string& what);
  int TableFor(const TChildRecord& record, int recordTable);
  TStatement& InsertOf(TTable& t, int rows);
  void MapColumns(TTable& t, const std::vector<std::string>& columns);
  void DeleteChildren(std::string_view value, std::int64_t rowid, bool byRowid);
  bool MayRefuseRows(const std::string& schema, const std::string& table);
  bool NeedsSavepoint(const TChildRecord& record);

  TSqliteConnection* FConnection;
  TParent FParent;
  std::vector<TTable> FTables;  // parents before children
  int FLinkColumn = -1;
  int FKeyColumn = -1;
  std::unique_ptr<TStatement> FSavepoint, FRelease, FRollbackTo, FRowidByKey;
  // Per table of the record: which of FTables it is.
  std::uint64_t FMappedGeneration = 0;
  std::vector<int> FTableOfRecordTable;
  std::vector<std::vector<std::int64_t>> FRowIds;
  std::vector<std::int64_t> FPending;  // rows of the open record, per table
  // Every record gets a savepoint: some row may be refused.
  bool FSavepointAlways = true;
  bool FRecordSavepoint = false;  // the open record has one
  bool FRecordWrote = false;      // the open record wrote child rows
  // A record's text from which a row might exceed SQLite's length limit.
  std::size_t FLargeRecord = 0;
};
