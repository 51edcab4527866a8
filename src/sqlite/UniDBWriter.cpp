/*
 * Writes converted rows to a SQLite table through a write executor, optionally with child-table
 * rows for each record. BeforeWork resets the counters, empties the table inside one transaction
 * for Replace, and hands that transaction to the executor. NewRecord, SetValue and Write then fill
 * and write each row, and AfterWork or StopWork finishes or undoes the run. Replace keeps
 * everything in that single transaction, while other load types commit as they go.
 */
#include "sqlite/UniDBWriter.h"

#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/ChildTableWriter.h"
#include "sqlite/OneByOneExecutor.h"
#include "sqlite/SqliteTransaction.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TSqliteQuery>()) {}
TUniDBWriter::~TUniDBWriter() = default;

// Tries the truncate form first and falls back to deleting all rows, whatever made the first
// attempt fail.
void TUniDBWriter::EmptyTable() {
  FQuery->SetSql(FCreator->GetTruncateSql());
  try {
    FQuery->Execute();
    return;
  } catch (const std::exception&) {
    // SQLite has no TRUNCATE; the DELETE form below is the one that runs.
  }
  FQuery->SetSql(FCreator->GetDeleteAllSql());
  try {
    FQuery->Execute();
  } catch (const std::exception& e) {
    const auto* db = dynamic_cast<const ESqliteError*>(&e);
    // Database-level failures become destination failures that carry the SQLite code; other errors
    // are rethrown with the statement text added.
    if (db && db->IsDatabaseLevel()) throw EDestinationFailure(FQuery->Sql() + "\r\n" + e.what(), db->Code);
    RethrowSqliteWith(e, FQuery->Sql() + "\r\n" + e.what());
  }
}

void TUniDBWriter::BeforeWork() {
  FRowCounter = 0;
  FCommittedAfterWork = 0;
  FUpdated = FUnmatched = FInserted = 0;
  FLastUpdated = false;
  // -1 means no count was taken; only a stopped Replace sets a count.
  FKeptRows = -1;
  if (FTableStruct->ColumnNames.empty()) throw EError("FieldNames is not init.");
  // A transaction left open by a stopped run would swallow the emptying
  // below and then be rolled back with it.
  TSqliteConnection* c = FQuery->Connection();
  if (c && c->InTransaction()) c->Rollback();
  const std::string loadType = LowerCase(FTableStruct->LoadType);
  FSingleTransaction = loadType == "replace";
  FUpdatesRows = loadType == "update" || loadType == "upsert";
  FChildren.reset();
  FLinkColumn = -1;
  // Children are opened first because the Replace branch below empties them too.
  if (FUseChildTables) OpenChildTables();
  // Rolled back on every failure until the executor holds it.
  std::unique_ptr<TSqliteTransaction> replace;
  if (FSingleTransaction) {
    // A failed, stopped or killed Replace must leave the old rows.
    if (!c) throw EError("Connection is not opened");
    try {
      replace = std::make_unique<TSqliteTransaction>(*c);
    } catch (const std::exception& e) {
      throw EDestinationFailure(e.what(), SqliteCodeOf(e));
    }
    // Children before their parents, in the same transaction.
    if (FChildren) FChildren->EmptyAll();
    EmptyTable();
  }
  FExecutorKind = ChooseExecutorKind();
  // Only "one_by_one" is known here; any other kind returned by an override leaves no executor and
  // throws.
  if (FExecutorKind == "one_by_one") FExecutor = std::make_unique<TOneByOneExecutor>();
  if (FExecutor) FExecutor->SetValuesStable(FValuesStable);
  if (!FExecutor) throw EError("Unknown write executor: " + FExecutorKind);
  FExecutor->SetSqlCreator(FCreator.get());
  FExecutor->SetFieldNames(&FTableStruct->ColumnNames);
  FExecutor->SetQuery(FQuery.get());
  // With child tables this writer commits, between records.
  FExecutor->SetSingleTransaction(FSingleTransaction || FChildren);
  FExecutor->AdoptTransaction(std::move(replace));
  try {
    FExecutor->Init();
  } catch (...) {
    FExecutor.reset();  // rolls back what it began or was handed
    throw;
  }
}

void TUniDBWriter::AfterWork() {
  if (FExecutor) {
    FExecutor->Finish();
    FCommittedAfterWork = FExecutor->Committed();
    FExecutor.reset();
    if (FChildren) FChildren->NoteCommitted();
  }
}

bool TUniDBWriter::StopWork() {
  // Non-Replace loads keep their rows: AfterWork finishes the executor and the call returns false,
  // with nothing undone.
  if (!FSingleTransaction) {
    AfterWork();
    return false;
  }
  if (FExecutor) {
    FExecutor->Abort();
    FExecutor.reset();
  } else if (TSqliteConnection* c = FQuery->Connection(); c && c->InTransaction()) {
    c->Rollback();
  }
  FCommittedAfterWork = 0;
  if (FChildren) FChildren->Discard();
  // Counted after the rollback, so the user sees how many old rows remain.
  FKeptRows = CountRows();
  return true;
}

int64_t TUniDBWriter::CountRows() {
  try {
    TSqliteQuery query(FQuery->Connection());
    query.SetSql("select count(*) from " + FCreator->GetQualifiedTableName());
    query.Open();
    // An empty result gives -1, and so does any failure to query or parse.
    const int64_t n = query.Eof() ? -1 : std::stoll(std::string(query.ValueText(0)));
    query.Close();
    return n;
  } catch (const std::exception&) {
    // Only said to the user; the rollback itself went through.
    return -1;
  }
}

void TUniDBWriter::CommitItem() {
  // Under Replace nothing is committed until AfterWork.
  if (FExecutor && !FSingleTransaction) {
    FExecutor->CommitRows();
    if (FChildren) FChildren->NoteCommitted();
  }
}

int64_t TUniDBWriter::CommittedCount() { return FExecutor ? FExecutor->Committed() : FCommittedAfterWork; }

std::string TUniDBWriter::GetWriteSummary() {
  const std::string loadType = LowerCase(FTableStruct->LoadType);
  std::string text;
  if (loadType == "update")
    text = "Update: " + std::to_string(FUpdated) + " rows updated, " + std::to_string(FUnmatched) +
           " records matched no row.";
  else if (loadType == "upsert")
    text = "Upsert: " + std::to_string(FInserted) + " rows inserted, " + std::to_string(FUpdated) + " rows updated.";
  // The counters restart so each summary covers only writes since the previous one; Append and
  // Replace get empty text.
  FUpdated = FUnmatched = FInserted = 0;
  return text;
}

void TUniDBWriter::NewRecord() { FExecutor->BeginRow(); }

void TUniDBWriter::SetValue(int i, std::string_view value) {
  FExecutor->SetValue(FRowCounter, i, value);
  // The link column's value is kept for the record's child rows.
  if (i == FLinkColumn) FLinkValue.assign(value);
}

void TUniDBWriter::SetPreparedValue(int i, std::string_view value, const TPreparedValue& prepared) {
  FExecutor->SetPreparedValue(FRowCounter, i, value, prepared);
  if (i == FLinkColumn) FLinkValue.assign(value);
}

void TUniDBWriter::SetValuesStable(bool stable) {
  FValuesStable = stable;
  if (FExecutor) FExecutor->SetValuesStable(stable);
}

void TUniDBWriter::OpenChildTables() {
  TChildTableWriter::TParent parent;
  parent.Schema = FTableStruct->Schema;
  parent.Table = FTableStruct->TableName;
  parent.Columns = FTableStruct->ColumnNames;
  parent.Key = std::string(Trim(FTableStruct->Keys));
  parent.UpdatesRows = FUpdatesRows;
  FChildren = std::make_unique<TChildTableWriter>(FQuery->Connection(), std::move(parent));
  FChildren->Open();
  // Children link through the writer's link column when it has one, otherwise through the parent's
  // key column.
  FLinkColumn = FChildren->LinkColumn() >= 0 ? FChildren->LinkColumn() : FChildren->KeyColumn();
}

std::vector<TTableRowCount> TUniDBWriter::ChildRowCounts() const {
  return FChildren ? FChildren->Counts() : std::vector<TTableRowCount>();
}

// The record's row and its child rows in one savepoint: a child that fails
// takes the row back, and no commit falls between them.
void TUniDBWriter::WriteWithChildren() {
  FChildren->BeginRecord(FChildRecord);
  bool rowWritten = false;
  try {
    FExecutor->WriteRow(FRowCounter);
    rowWritten = true;
    // A row that changed nothing, such as an Update that matched no row, gets no child rows.
    if (FChildRecord && !FExecutor->LastChangedNothing()) FChildren->WriteRecord(*FChildRecord, FLinkValue);
    FChildren->EndRecord();
  } catch (...) {
    FChildren->UndoRecord();
    // Only a row that was already written is taken back, after its children are undone.
    if (rowWritten) FExecutor->TakeBackLastRow();
    throw;
  }
  FChildRecord = nullptr;
  // FRowCounter is still the zero-based index here, so with 100 rows per commit the commit follows
  // the 100th row (index 99).
  if (!FSingleTransaction && (FRowCounter + 1) % FExecutor->RowsPerCommit() == 0) {
    FExecutor->CommitRows();
    FChildren->NoteCommitted();
  }
}

void TUniDBWriter::Write() {
  if (FChildren)
    WriteWithChildren();
  else
    FExecutor->WriteRow(FRowCounter);
  ++FRowCounter;
  FLastUpdated = false;
  // Each write counts once: nothing changed counts as unmatched, an insert as inserted, anything
  // else as updated. FLastUpdated is set only for Update and Upsert loads.
  if (FExecutor->LastChangedNothing()) {
    ++FUnmatched;
  } else if (FExecutor->LastInserted()) {
    ++FInserted;
  } else {
    ++FUpdated;
    FLastUpdated = FUpdatesRows;
  }
}

std::string TUniDBWriter::GetFailedRows() { return FExecutor ? FExecutor->RejectedData() : std::string(); }

std::string TUniDBWriter::GetBatchErrorMessage() {
  std::string text;
  if (FExecutor)
    for (const std::string& e : FExecutor->Errors()) text += e + "\r\n";
  return text;
}

int TUniDBWriter::GetFailedCount() { return FExecutor ? FExecutor->ErrorCount() : 0; }

void TUniDBWriter::FlushBatch() {
  if (FExecutor) FExecutor->Flush();
}
