#pragma once
// Database writer over the access layer: one prepared statement per run,
// chosen by the load type, executed once per row.
#include <memory>
#include <string>

#include "sqlite/DBWriteExecutor.h"
#include "sqlite/DBWriter.h"
#include "sqlite/SqliteQuery.h"

class TUniDBWriter : public TDBWriter {
 public:
  TUniDBWriter();
  ~TUniDBWriter() override;

  TSqliteQuery* Query() const { return query_.get(); }

  void BeforeWork() override;
  void AfterWork() override;
  void NewRecord() override;
  void SetValue(int i, std::string_view value) override;
  void Write() override;
  bool IsBatchMode() override { return false; }
  std::string GetFailedRows() override;
  std::string GetBatchErrorMessage() override;
  int GetFailedCount() override;
  void FlushBatch() override;
  // A Replace undoes everything, keeping the old rows; others keep what
  // they wrote.
  bool StopWork() override;
  void CommitItem() override;
  int64_t CommittedCount() override;
  bool LastWriteChangedNothing() override { return executor_ && executor_->LastChangedNothing(); }
  std::string GetWriteSummary() override;

  virtual std::string ChooseExecutorKind() { return "one_by_one"; }
  virtual void BeforeWorkHook() {}
  virtual void AfterEmptyHook() {}
  virtual void AfterWorkHook() {}

  int RowCounter() const { return rowCounter_; }
  void Stop() { stop_ = true; }

 protected:
  std::unique_ptr<TDBWriteExecutor> executor_;
  std::unique_ptr<TSqliteQuery> query_;
  int rowCounter_ = 0;
  bool stop_ = false;
  std::string executorKind_;
  // Replace runs the emptying and the whole load in one transaction.
  bool singleTransaction_ = false;
  int64_t committedAfterWork_ = 0;
  // What the writes did since the last summary.
  int64_t updated_ = 0;
  int64_t unmatched_ = 0;
  int64_t inserted_ = 0;

 private:
  void EmptyTable();
};
