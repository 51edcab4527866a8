#pragma once
// Database writer over the access layer: one prepared statement per run,
// chosen by the load type, executed once per row.
#include <memory>
#include <string>

#include "engine/ChildRows.h"
#include "sqlite/DBWriteExecutor.h"
#include "sqlite/DBWriter.h"
#include "sqlite/SqliteQuery.h"

class TChildTableWriter;

class TUniDBWriter : public TDBWriter, public TChildRowSink {
 public:
  TUniDBWriter();
  ~TUniDBWriter() override;

  TSqliteQuery* Query() const { return FQuery.get(); }

  void BeforeWork() override;
  void AfterWork() override;
  void NewRecord() override;
  void SetValue(int i, std::string_view value) override;
  void SetValuesStable(bool stable) override;
  TValuePreparer* ValuePreparer() override { return FExecutor ? FExecutor->Preparer() : nullptr; }
  void SetPreparedValue(int i, std::string_view value, const TPreparedValue& prepared) override;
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
  bool LastWriteChangedNothing() override { return FExecutor && FExecutor->LastChangedNothing(); }
  bool LastWriteUpdated() override { return FLastUpdated; }
  bool UpdatesRows() override { return FUpdatesRows; }
  int64_t KeptRowCount() override { return FKeptRows; }
  std::string GetWriteSummary() override;

  // Child Tables: each record's child rows are written with its row.
  void UseChildTables(bool on) override { FUseChildTables = on; }
  void SetChildRecord(const TChildRecord* record) override { FChildRecord = record; }
  std::vector<TTableRowCount> ChildRowCounts() const override;

  virtual std::string ChooseExecutorKind() { return "one_by_one"; }

  int RowCounter() const { return FRowCounter; }

 protected:
  std::unique_ptr<TDBWriteExecutor> FExecutor;
  std::unique_ptr<TSqliteQuery> FQuery;
  int FRowCounter = 0;
  std::string FExecutorKind;
  // Replace runs the emptying and the whole load in one transaction.
  bool FSingleTransaction = false;
  bool FValuesStable = false;
  int64_t FCommittedAfterWork = 0;
  // What the writes did since the last summary.
  int64_t FUpdated = 0;
  int64_t FUnmatched = 0;
  int64_t FInserted = 0;
  bool FUpdatesRows = false;
  bool FLastUpdated = false;
  int64_t FKeptRows = -1;
  bool FUseChildTables = false;
  const TChildRecord* FChildRecord = nullptr;
  std::unique_ptr<TChildTableWriter> FChildren;
  // The value the record's children carry (its key), when not its rowid.
  int FLinkColumn = -1;
  std::string FLinkValue;

 private:
  void EmptyTable();
  void OpenChildTables();
  void WriteWithChildren();
  // The table's rows now, or -1.
  int64_t CountRows();
};
