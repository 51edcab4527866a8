#pragma once
// How a database writer puts its rows into the database.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSqliteQuery;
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
  virtual void BeginRow() {}
  virtual void SetQuery(TSqliteQuery* query) { query_ = query; }

  void SetSqlCreator(TSqlCreator* creator) { creator_ = creator; }
  void SetFieldNames(const std::vector<std::string>* names) { fieldNames_ = names; }
  const std::string& RejectedData() const { return rejectedData_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  int ErrorCount() const { return errorCount_; }

  // The whole run is one transaction (a Replace): no commit before Finish.
  void SetSingleTransaction(bool on) { singleTransaction_ = on; }
  // The transaction the writer began (a Replace's, with the table emptied
  // in it): committed by Finish, rolled back by Abort or when not committed.
  void AdoptTransaction(std::unique_ptr<TSqliteTransaction> transaction);
  // Makes the rows written so far final now.
  virtual void CommitRows() {}
  // Rolls back what is not committed and ends the run's statement.
  virtual void Abort() {}
  // Rows of this run made final so far.
  std::int64_t Committed() const { return committed_; }
  // The last row changed nothing in the table (an update without a match),
  // or inserted a new row (an upsert without a match).
  bool LastChangedNothing() const { return lastChangedNothing_; }
  bool LastInserted() const { return lastInserted_; }

 protected:
  int currentRow_ = 0;
  std::string rejectedData_;
  TSqliteQuery* query_ = nullptr;
  int rowsPerCommit_ = 1000;
  std::vector<std::string> errors_;
  int errorCount_ = 0;
  const std::vector<std::string>* fieldNames_ = nullptr;
  TSqlCreator* creator_ = nullptr;
  bool singleTransaction_ = false;
  std::int64_t committed_ = 0;
  // The open transaction (the batch, or the whole Replace); none between
  // batches and when the helper uses none.
  std::unique_ptr<TSqliteTransaction> transaction_;
  std::int64_t executed_ = 0;
  bool lastChangedNothing_ = false;
  bool lastInserted_ = false;
};
