#include "sqlite/UniDBWriter.h"

#include "engine/TableStruct.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/OneByOneExecutor.h"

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
    throw EError(query_->Sql() + "\r\n" + e.what());
  }
}

void TUniDBWriter::BeforeWork() {
  rowCounter_ = 0;
  stop_ = false;
  if (tableStruct_->ColumnNames.empty()) throw EError("FieldNames is not init.");
  BeforeWorkHook();
  if (stop_) return;
  // A transaction left open by a stopped run would swallow the emptying
  // below and then be rolled back with it.
  TSqliteConnection* c = query_->Connection();
  if (c && c->InTransaction()) c->Rollback();
  if (LowerCase(tableStruct_->LoadType) == "replace") EmptyTable();
  AfterEmptyHook();
  executorKind_ = ChooseExecutorKind();
  if (executorKind_ == "one_by_one") executor_ = std::make_unique<TOneByOneExecutor>();
  if (!executor_) throw EError("Unknown write executor: " + executorKind_);
  executor_->SetSqlCreator(creator_.get());
  executor_->SetFieldNames(&tableStruct_->ColumnNames);
  executor_->SetQuery(query_.get());
  executor_->Init();
}

void TUniDBWriter::AfterWork() {
  if (executor_) {
    executor_->Finish();
    executor_.reset();
  }
  AfterWorkHook();
}

void TUniDBWriter::NewRecord() { executor_->BeginRow(); }

void TUniDBWriter::SetValue(int i, std::string_view value) {
  executor_->SetValue(rowCounter_, i, value);
}

void TUniDBWriter::Write() {
  executor_->WriteRow(rowCounter_);
  ++rowCounter_;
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
