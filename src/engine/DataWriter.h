#pragma once
// Contract of every destination writer. The row loop calls BeforeWork once,
// then per record NewRecord, SetValue for each column and Write, and AfterWork
// once after the last record. A value view is only valid during SetValue,
// unless the loop says otherwise (SetValuesStable).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SampleRows.h"
#include "infra/Exception.h"
#include "infra/Object.h"

class TTableStruct;
class TValuePreparer;
struct TPreparedValue;

// The destination itself failed (disk full, locked, read-only, corrupt):
// no later record can be written either, so this is no fault of the
// current record. The writer has rolled back what was not committed.
class EDestinationFailure : public EError {
 public:
  explicit EDestinationFailure(const std::string& message, int code = 0) : EError(message), Code(code) {}
  // The destination's own result code (SQLite's extended one), 0 when none.
  int Code = 0;
};

class TDataWriter : public TObject {
 public:
  // The writer's columns; their count is the write column count.
  virtual std::vector<std::string> GetFieldNames() = 0;
  virtual void BeforeWork() {}
  virtual void AfterWork() {}
  virtual void NewRecord() {}
  virtual void SetValue(int /*i*/, std::string_view /*value*/) {}
  // The loop promises that a record's value views stay valid until its
  // Write returns (the pipeline's batches hold them): no copy is needed.
  virtual void SetValuesStable(bool /*stable*/) {}
  // The writer's value work to be done on the reading side (null: none),
  // from BeforeWork to the end of the loop. Each value so prepared then
  // comes to SetPreparedValue with its text as read.
  virtual TValuePreparer* ValuePreparer() { return nullptr; }
  virtual void SetPreparedValue(int i, std::string_view value, const TPreparedValue& /*prepared*/) {
    SetValue(i, value);
  }
  virtual void Write() {}
  virtual bool IsBatchMode() { return false; }
  // Bad-file lines for the records of the last failed batch.
  virtual std::string GetFailedRows() { return {}; }
  virtual std::string GetBatchErrorMessage() { return {}; }
  virtual int GetFailedCount() { return 0; }
  virtual void FlushBatch() {}
  virtual std::string GetDescription() { return {}; }
  virtual bool NeedsInitByTableStruct() { return true; }
  virtual void InitBySourceTableStruct(TTableStruct& /*tableStruct*/) {}
  virtual bool NeedsSourceSample() { return false; }
  virtual void ReadSourceSample(const TSampleRows& /*rows*/) {}

  // Ends the work of a run that was stopped before its end: by default the
  // records written so far stay, as after AfterWork. True when the writer
  // discarded instead every record written in the run.
  virtual bool StopWork() {
    AfterWork();
    return false;
  }
  // Makes the records written so far final before the next item of a
  // multi-item run starts (nothing for writers without transactions).
  virtual void CommitItem() {}
  // Records made final so far in this run; -1 when every written record is
  // final at once.
  virtual int64_t CommittedCount() { return -1; }
  // The last Write changed no row (an update whose key matched nothing).
  virtual bool LastWriteChangedNothing() { return false; }
  // The last Write updated a row that was there; otherwise, unless it
  // changed nothing, it added one.
  virtual bool LastWriteUpdated() { return false; }
  // The load may update rows (Update, Upsert): its counts tell inserted
  // and updated rows apart.
  virtual bool UpdatesRows() { return false; }
  // Rows the destination holds after StopWork discarded the run; -1 when
  // not known.
  virtual int64_t KeptRowCount() { return -1; }
  // What the writes did beyond the count ("2 updated, 1 matched no row").
  virtual std::string GetWriteSummary() { return {}; }

  std::string DescribeWriter();
  int WriteColumnCount();
};
