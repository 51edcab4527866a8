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

 private:
  void EmptyTable();
};
