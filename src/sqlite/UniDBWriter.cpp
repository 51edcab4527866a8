#include "sqlite/UniDBWriter.h"

#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/OneByOneExecutor.h"
#include "sqlite/SqliteTransaction.h"

TUniDBWriter::TUniDBWriter() : query_(std::make_unique<TSqliteQuery>()) {}
TUniDBWriter::~TUniDBWriter() = default;

void TUniDBWriter::EmptyTable() {
  query_->SetSql(creator_->GetTruncateSql());
  try {
    query_->Execute();
    return;
  } catch (const std::exception&) {
    // SQLite has no TRUNCATE; the DELETE form below is the one that runs.
  }
  query_->SetSql(creator_->GetDeleteAllSql());
  try {
    query_->Execute();
  } catch (const std::exception& e) {
    const auto* db = dynamic_cast<const ESqliteError*>(&e);
    if (db && db->IsDatabaseLevel()) throw EDestinationFailure(query_->Sql() + "\r\n" + e.what(), db->Code);
    RethrowSqliteWith(e, query_->Sql() + "\r\n" + e.what());
  }
}

void TUniDBWriter::BeforeWork() {
  rowCounter_ = 0;
  committedAfterWork_ = 0;
  updated_ = unmatched_ = inserted_ = 0;
  stop_ = false;
  if (tableStruct_->ColumnNames.empty()) throw EError("FieldNames is not init.");
  BeforeWorkHook();
  if (stop_) return;
  // A transaction left open by a stopped run would swallow the emptying
  // below and then be rolled back with it.
  TSqliteConnection* c = query_->Connection();
  if (c && c->InTransaction()) c->Rollback();
  singleTransaction_ = LowerCase(tableStruct_->LoadType) == "replace";
  // Rolled back on every failure until the executor holds it.
  std::unique_ptr<TSqliteTransaction> replace;
  if (singleTransaction_) {
    // A failed, stopped or killed Replace must leave the old rows.
    if (!c) throw EError("Connection is not opened");
    try {
      replace = std::make_unique<TSqliteTransaction>(*c);
    } catch (const std::exception& e) {
      throw EDestinationFailure(e.what(), SqliteCodeOf(e));
    }
    EmptyTable();
  }
  AfterEmptyHook();
  executorKind_ = ChooseExecutorKind();
  if (executorKind_ == "one_by_one") executor_ = std::make_unique<TOneByOneExecutor>();
  if (!executor_) throw EError("Unknown write executor: " + executorKind_);
  executor_->SetSqlCreator(creator_.get());
  executor_->SetFieldNames(&tableStruct_->ColumnNames);
  executor_->SetQuery(query_.get());
  executor_->SetSingleTransaction(singleTransaction_);
  executor_->AdoptTransaction(std::move(replace));
  try {
    executor_->Init();
  } catch (...) {
    executor_.reset();  // rolls back what it began or was handed
    throw;
  }
}

void TUniDBWriter::AfterWork() {
  if (executor_) {
    executor_->Finish();
    committedAfterWork_ = executor_->Committed();
    executor_.reset();
  }
  AfterWorkHook();
}

bool TUniDBWriter::StopWork() {
  if (!singleTransaction_) {
    AfterWork();
    return false;
  }
  if (executor_) {
    executor_->Abort();
    executor_.reset();
  } else if (TSqliteConnection* c = query_->Connection(); c && c->InTransaction()) {
    c->Rollback();
  }
  committedAfterWork_ = 0;
  AfterWorkHook();
  return true;
}

void TUniDBWriter::CommitItem() {
  if (executor_ && !singleTransaction_) executor_->CommitRows();
}

int64_t TUniDBWriter::CommittedCount() { return executor_ ? executor_->Committed() : committedAfterWork_; }

std::string TUniDBWriter::GetWriteSummary() {
  const std::string loadType = LowerCase(tableStruct_->LoadType);
  std::string text;
  if (loadType == "update")
    text = "Update: " + std::to_string(updated_) + " rows updated, " + std::to_string(unmatched_) +
           " records matched no row.";
  else if (loadType == "upsert")
    text = "Upsert: " + std::to_string(inserted_) + " rows inserted, " + std::to_string(updated_) + " rows updated.";
  updated_ = unmatched_ = inserted_ = 0;
  return text;
}

void TUniDBWriter::NewRecord() { executor_->BeginRow(); }

void TUniDBWriter::SetValue(int i, std::string_view value) {
  executor_->SetValue(rowCounter_, i, value);
}

void TUniDBWriter::Write() {
  executor_->WriteRow(rowCounter_);
  ++rowCounter_;
  if (executor_->LastChangedNothing())
    ++unmatched_;
  else if (executor_->LastInserted())
    ++inserted_;
  else
    ++updated_;
}

std::string TUniDBWriter::GetFailedRows() { return executor_ ? executor_->RejectedData() : std::string(); }

std::string TUniDBWriter::GetBatchErrorMessage() {
  std::string text;
  if (executor_)
    for (const std::string& e : executor_->Errors()) text += e + "\r\n";
  return text;
}

int TUniDBWriter::GetFailedCount() { return executor_ ? executor_->ErrorCount() : 0; }

void TUniDBWriter::FlushBatch() {
  if (executor_) executor_->Flush();
}
