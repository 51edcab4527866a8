#pragma once
// How a database writer puts its rows into the database.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSqliteQuery;
class TValuePreparer;
struct TPreparedValue;
class TSqlCreator;
class TSqliteTransaction;

class TDBWriteExecutor {
 public:
  TDBWriteExecutor();
  // Rolls back a transaction still open.
  virtual ~TDBWriteExecutor();
  virtual void Flush() {}
  virtual void Init() = 0;
  virtual void Finish() = 0;
  virtual void WriteRow(int row) = 0;
  virtual void SetValue(int row, int index, std::string_view text) = 0;
  // The conversions of SetValue, to be done elsewhere first (null: none);
  // their results then come to SetPreparedValue.
  virtual TValuePreparer* Preparer() { return nullptr; }
  virtual void SetPreparedValue(int row, int index, std::string_view text, const TPreparedValue& /*value*/) {
    SetValue(row, index, text);
  }
  virtual void BeginRow() {}
  virtual void SetQuery(TSqliteQuery* query) { FQuery = query; }

  void SetSqlCreator(TSqlCreator* creator) { FCreator = creator; }
  void SetFieldNames(const std::vector<std::string>* names) { FFieldNames = names; }
  // A row's value views stay valid until its WriteRow returns.
  void SetValuesStable(bool stable) { FValuesStable = stable; }
  const std::string& RejectedData() const { return FRejectedData; }
  const std::vector<std::string>& Errors() const { return FErrors; }
  int ErrorCount() const { return FErrorCount; }

  // The whole run is one transaction (a Replace): no commit before Finish.
  void SetSingleTransaction(bool on) { FSingleTransaction = on; }
  // The transaction the writer began (a Replace's, with the table emptied
  // in it): committed by Finish, rolled back by Abort or when not committed.
  void AdoptTransaction(std::unique_ptr<TSqliteTransaction> transaction);
  // Makes the rows written so far final now.
  virtual void CommitRows() {}
  // Rolls back what is not committed and ends the run's statement.
  virtual void Abort() {}
  // Rows of this run made final so far.
  std::int64_t Committed() const { return FCommitted; }
  // The last row was undone (with its child rows) before any commit.
  void TakeBackLastRow() {
    if (FExecuted > FCommitted) --FExecuted;
  }
  int RowsPerCommit() const { return FRowsPerCommit; }
  // The last row changed nothing in the table (an update without a match),
  // or inserted a new row (an upsert without a match).
  bool LastChangedNothing() const { return FLastChangedNothing; }
  bool LastInserted() const { return FLastInserted; }

 protected:
  int FCurrentRow = 0;
  std::string FRejectedData;
  TSqliteQuery* FQuery = nullptr;
  int FRowsPerCommit = 1000;
  std::vector<std::string> FErrors;
  int FErrorCount = 0;
  const std::vector<std::string>* FFieldNames = nullptr;
  TSqlCreator* FCreator = nullptr;
  bool FSingleTransaction = false;
  bool FValuesStable = false;
  std::int64_t FCommitted = 0;
  // The open transaction (the batch, or the whole Replace); none between
  // batches and when the helper uses none.
  std::unique_ptr<TSqliteTransaction> FTransaction;
  std::int64_t FExecuted = 0;
  bool FLastChangedNothing = false;
  bool FLastInserted = false;
};
