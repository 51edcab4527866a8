#pragma once
// The row loop with its stop test, error limit and progress reports.
#include <cstdint>
#include <string>

#include "engine/ConvertStatus.h"
#include "infra/Object.h"
#include "infra/WorkControl.h"

class TIterativeConverter : public TObject {
 public:
  // True, or raises when a step failed; Finalize runs in every case.
  bool Execute();
  // Takes effect before the next record; safe from any thread.
  void Stop() { FStop->Request(); }
  bool IsStopped() const { return FStop->Requested(); }
  // The flag Stop sets and the loop reads (its own unless one is handed
  // in): whoever starts a run may hand the same flag to other long work, so
  // that one Stop ends whatever runs. Cleared only by ClearStop.
  void SetCancelRequest(TCancelRequest* cancel) { FStop = cancel ? cancel : &FOwnStop; }
  TCancelRequest& CancelRequest() { return *FStop; }
  void ClearStop() { FStop->Clear(); }
  // Gets records taken of the total (-1 when unknown), at most every 50 ms;
  // it may call Stop.
  void SetProgressSink(TProgressSink* sink) { FSink = sink; }
  // The error limit ended the loop before the last record.
  bool LimitReached() const { return FLimitReached; }
  TConvertStatus& Status() { return FStatus; }
  // Records processed in the current item and the step being run.
  int64_t Processed() const { return FProcessed; }
  const std::string& StepName() const { return FStepName; }

 protected:
  virtual void Init() = 0;
  virtual void StartConvert() = 0;
  virtual void AfterLoop() {}
  virtual void EndConvert() = 0;
  virtual void Finalize() = 0;
  virtual bool SkipConvert() { return false; }
  virtual bool HasNext() = 0;
  virtual void Next() = 0;
  virtual void ConvertOneRecord() = 0;
  virtual bool RowCountUnknown() { return FStatus.TotalRows == -1; }
  virtual void CalcTotalRows() = 0;
  virtual int64_t RecNo() = 0;
  // Records processed so far turned into progress.
  virtual void UpdateProgress(bool final) = 0;
  // A step raised: the item fails; runs before Finalize.
  virtual void Failed() {}

  bool StopTest();
  void RowLoop();

  TCancelRequest FOwnStop;
  TCancelRequest* FStop = &FOwnStop;
  TProgressSink* FSink = nullptr;
  bool FLimitReached = false;
  int FErrorsToAllow = 0;
  TConvertStatus FStatus;
  int FLoggedErrors = 0;
  int64_t FProcessed = 0;
  std::string FStepName;
  // The loop ended because the source had no more records.
  bool FSourceEnded = false;
  // Why the last Execute raised: the error's words, or a cancel.
  std::string FFailureText;
  bool FCancelled = false;
  // Records taken into the loop and those of them that failed; converted
  // counts come from these so that every record is either converted or an
  // error, whatever the reader's numbering.
  int64_t FRecordsSeen = 0;
  int64_t FRecordErrors = 0;
};
