#pragma once
// The row loop with its stop test, error limit and progress reports.
#include <cstdint>
#include <string>

#include "engine/ConvertStatus.h"
#include "infra/Object.h"

class TIterativeConverter : public TObject {
 public:
  // True, or raises when a step failed; Finalize runs in every case.
  bool Execute();
  // Takes effect before the next record.
  void Stop() { FStopped = true; }
  bool IsStopped() const { return FStopped; }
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

  bool FStopped = false;
  bool FLimitReached = false;
  int FErrorsToAllow = 0;
  TConvertStatus FStatus;
  int FLoggedErrors = 0;
  int64_t FProcessed = 0;
  std::string FStepName;
  // Records taken into the loop and those of them that failed; converted
  // counts come from these so that every record is either converted or an
  // error, whatever the reader's numbering.
  int64_t FRecordsSeen = 0;
  int64_t FRecordErrors = 0;
};
