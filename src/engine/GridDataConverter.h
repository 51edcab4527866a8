#pragma once
// The row loop over a convert item's reader and writer.
#include <memory>
#include <string>
#include <string_view>

#include "engine/IterativeConverter.h"

class TConvertItem;
class TDataReader;
class TDataWriter;
class TBadFileCreator;
class TConvertPipeline;

class TGridDataConverter : public TIterativeConverter {
 public:
  TGridDataConverter();
  ~TGridDataConverter() override;
  void SetConvertItem(TConvertItem* item) { FItem = item; }
  TConvertItem* ConvertItem() const { return FItem; }
  // The writer had BeforeWork but not yet AfterWork: a multi-item run whose
  // last item failed or was stopped must still finish its writer.
  bool WorkPending() const { return FWorkWriter != nullptr; }
  // Ends pending work: AfterWork when the run went well, else the writer's
  // StopWork (a Replace then keeps the old rows).
  void FinishWork(bool wentWell = true);
  // The destination failed: no further item can be written.
  bool DestinationFailed() const { return FDestinationFailed; }
  // The writer discarded all records of the run written so far, earlier
  // items' included (a Replace that did not go through).
  bool WorkDiscarded() const { return FWorkDiscarded; }
  // An earlier item of the run failed: the work ends as a stopped one, so a
  // Replace does not commit a load with a file missing.
  void SetRunFailed(bool failed) { FRunFailed = failed; }
  // Rows the table kept when the writer discarded the run; -1 unknown.
  int64_t KeptRows() const { return FKeptRows; }

 protected:
  void Init() override;
  void StartConvert() override;
  void AfterLoop() override;
  void EndConvert() override;
  void Finalize() override;
  bool SkipConvert() override;
  bool HasNext() override;
  void Next() override;
  void ConvertOneRecord() override;
  void CalcTotalRows() override;
  int64_t RecNo() override;
  void UpdateProgress(bool final) override;
  void Failed() override;

 private:
  bool FirstItem() const;
  bool LastItem() const;
  void ReportError(const std::string& text, const std::string& message);
  void ReportStartEndError(const std::string& message);
  void ReportReadError(const std::string& message);
  void ReportSetValueError(int col, std::string_view value, const std::string& message);
  void ReportWriteError(const std::string& message);
  void RejectBrokenRecord();
  void AfterWrite();
  // Ends the writer's work early; notes when it discarded the run's records.
  void StopWork();
  // The item's final counts and its account into the status.
  void SettleCounts(bool failed);
  // The account of an item that ended before its row loop began.
  void SettleUnstarted();
  // The log's line at a commit: how far the item is final.
  void NoteCommit();
  // The item's first record in the source (Skip Rows + 1).
  int64_t FirstRecord() const;
  // Records are read on a thread of their own while this one writes.
  void StartPipeline();
  // Ends the reading thread; the loop's reader stays for error reports.
  void StopPipeline();
  // Back to the item's own reader.
  void DropPipeline();

  TConvertItem* FItem = nullptr;
  int FColumnCount = 0;
  TDataReader* FReader = nullptr;
  // The item's reader while the loop reads through the pipeline.
  TDataReader* FSourceReader = nullptr;
  std::unique_ptr<TConvertPipeline> FPipeline;
  TDataWriter* FWriter = nullptr;
  TBadFileCreator* FBadFile = nullptr;
  bool FDebugOnRecordLevel = false;
  TDataWriter* FWorkWriter = nullptr;
  bool FStarted = false;
  bool FNextFailed = false;
  bool FDestinationFailed = false;
  bool FWorkDiscarded = false;
  bool FRunFailed = false;
  // Successful writes of this item and, among them, those that changed no
  // row (in all and up to the last commit); writes of the run, and of the
  // run before this item; the writer's committed count last seen; the
  // record a re-run would start from.
  int64_t FWrites = 0;
  int64_t FUnmatched = 0;
  int64_t FUnmatchedCommitted = 0;
  // Writes that updated a row, in all and up to the last commit (the
  // others inserted one).
  int64_t FUpdated = 0;
  int64_t FUpdatedCommitted = 0;
  int64_t FKeptRows = -1;
  int64_t FRunWrites = 0;
  int64_t FRunWritesBase = 0;
  int64_t FCommitted = -1;
  int64_t FResumeRecNo = 1;
  int64_t FLastTurnMs = 0;
};
