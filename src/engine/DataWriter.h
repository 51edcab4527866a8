#pragma once
// Contract of every destination writer. The row loop calls BeforeWork once,
// then per record NewRecord, SetValue for each column and Write, and AfterWork
// once after the last record. A value view is only valid during SetValue.
#include <string>
#include <string_view>
#include <vector>

#include "engine/SampleRows.h"
#include "infra/Object.h"

class TTableStruct;

class TDataWriter : public TObject {
 public:
  // The writer's columns; their count is the write column count.
  virtual std::vector<std::string> GetFieldNames() = 0;
  virtual void BeforeWork() {}
  virtual void AfterWork() {}
  virtual void NewRecord() {}
  virtual void SetValue(int i, std::string_view value) {}
  virtual void Write() {}
  virtual bool IsBatchMode() { return false; }
  // Bad-file lines for the records of the last failed batch.
  virtual std::string GetFailedRows() { return {}; }
  virtual std::string GetBatchErrorMessage() { return {}; }
  virtual int GetFailedCount() { return 0; }
  virtual void FlushBatch() {}
  virtual std::string GetDescription() { return {}; }
  virtual bool NeedsInitByTableStruct() { return true; }
  virtual void InitBySourceTableStruct(TTableStruct& tableStruct) {}
  virtual bool NeedsSourceSample() { return false; }
  virtual void ReadSourceSample(const TSampleRows& rows) {}

  std::string DescribeWriter();
  int WriteColumnCount();
};
