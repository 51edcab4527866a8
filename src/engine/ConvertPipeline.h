#pragma once
// Reads a run's records on a thread of its own, a few batches ahead of the
// row loop, which takes them through the reader contract: the loop, the
// writer and the bad file see the source's records, record numbers, broken
// records and errors as the source gave them, in its order, while parsing
// and writing run side by side.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/DataReader.h"

class TBatchQueue;
class TChildRowSource;
class TValuePreparer;
struct TPreparedValue;
struct TChildRecord;
struct TRowBatch;
struct TBatchRecord;
struct TBatchValue;
struct TBatchPrepared;

class TConvertPipeline : public TDataReader {
 public:
  // source: open and at its first record, not owned, not touched by the
  // caller until Shutdown. totalRows: the records the loop takes (-1 when
  // unknown); reading ends at the first record beyond. stop: the run's
  // Stop, which also ends the reading. children: the reader under source
  // that gives each record's child rows, or null.
  TConvertPipeline(TDataReader* source, int64_t totalRows, TCancelRequest* stop,
                   const TChildRowSource* children = nullptr);
  ~TConvertPipeline() override;

  // More than one CPU serves the process; on one, a second thread only
  // adds the cost of handing records over.
  static bool Worthwhile();
  // The writer's value work, done here before the record is handed over
  // (null: none); set before Start.
  void SetPreparer(TValuePreparer* preparer) { FPreparer = preparer; }
  void Start();
  // Ends the reading (within the record being read) and waits for it. The
  // record in hand stays readable.
  void Shutdown();

  std::string GetPositionText() const override;
  void Open() override {}
  void Close() override {}
  void GotoIndex(int64_t) override {}
  // Waits for the reading side; while it waits, a Stop answers true so that
  // the loop's stop test, which comes next, ends the loop.
  bool HasNext() override;
  void Next() override;
  std::string GetColumnName(int i) override;
  std::string_view GetValue(int i) override;
  std::string_view FilteredValue(int i) override;
  int64_t RowCount() override { return FRowCount; }
  int ColumnCount() const override { return FColumnCount; }
  std::string GetDescription() const override { return FDescription; }
  std::string GetBadFileName() const override { return FBadFileName; }
  bool RecordBroken() const override;
  std::string BrokenRecordError() const override;
  std::string BrokenRecordText() const override;
  // The current record's child rows, as the child row source gave them.
  const TChildRecord* CurrentChildRows() const;
  // The current record's values as the preparer left them (one per
  // column; those not Ready were not prepared), or null.
  const TBatchPrepared* CurrentPrepared() const;
  // One of them as the writer takes it; raises what its preparation raised.
  void Unpack(const TBatchPrepared& prepared, TPreparedValue& out) const;

 private:
  void Produce();
  // Fills the batch; false when reading ended (the batch says why).
  bool Fill(TRowBatch& batch);
  void ReadRecord(TRowBatch& batch, TBatchRecord& record);
  void KeepChildRows(TRowBatch& batch, TBatchRecord& record);
  void Prepare(TRowBatch& batch, const TBatchRecord& record);
  const TBatchRecord* Current() const;
  static void Keep(TRowBatch& batch, TBatchValue& value, std::string_view text);
  std::string_view ValueOf(const TBatchValue& value) const;

  TDataReader* FSource;
  int64_t FTotalRows;
  TCancelRequest* FStopRequest;
  const TChildRowSource* FChildSource;
  TValuePreparer* FPreparer = nullptr;
  // Reading side: the Next that left the last record raised, so the loop
  // takes the next record as failed and hands none of its values over.
  bool FLastNextFailed = false;
  int FColumnCount;
  int64_t FRowCount;
  std::vector<std::string> FColumnNames;
  std::string FDescription;
  std::string FBadFileName;
  std::unique_ptr<TBatchQueue> FQueue;
  std::thread FThread;
  // Writing side: the batch being taken, its next record and the current.
  TRowBatch* FBatch = nullptr;
  std::size_t FNextRecord = 0;
  std::size_t FCurrent = 0;
  std::size_t FFirstValue = 0;
  bool FOnRecord = false;
};
