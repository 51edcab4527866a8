/*
 * Runs a converter's steps in a fixed order: Init, then, unless SkipConvert says so, StartConvert,
 * the row loop and EndConvert, with Finalize at the end. On any exception it records whether it
 * was a cancel or takes the error's text, calls Failed and then Finalize while ignoring their own
 * errors, and rethrows the first one. The loop checks for a next record, tests stop, limit and
 * source end, then converts, reports progress and advances.
 */
#include "engine/IterativeConverter.h"

#include "infra/Log.h"

bool TIterativeConverter::Execute() {
  try {
    Init();
    if (!SkipConvert()) {
      StartConvert();
      RowLoop();
      EndConvert();
    }
  } catch (...) {
    // Cleared first so that an exception of no known type leaves no text and no cancel from an
    // earlier run.
    FFailureText.clear();
    FCancelled = false;
    try {
      // Rethrown only to sort the exception by type.
      throw;
    } catch (const ECancelled&) {
      FCancelled = true;
    } catch (const std::exception& e) {
      FFailureText = e.what();
    } catch (...) {
    }
    try {
      Failed();
    } catch (...) {
      // the first failure is the one worth reporting
    }
    try {
      Finalize();
    } catch (...) {
      // the first failure is the one worth reporting
    }
    throw;
  }
  Finalize();
  return true;
}

bool TIterativeConverter::StopTest() {
  if (IsStopped()) return true;
  // With 3 errors allowed, the 4th error stops the loop before the next record; a limit of 0 or
  // less is never reached.
  if (FErrorsToAllow > 0 && FStatus.ErrorCount > FErrorsToAllow) {
    FLimitReached = true;
    FStatus.Message = "Maxinum error count (" + std::to_string(FErrorsToAllow) + ") exceeded. ";
    TLog::GetLogger()->Info(FStatus.Message);
    FStatus.NotifyMessage();
    return true;
  }
  // With a known total, a position past it ends the loop as the end of the source.
  if (!RowCountUnknown() && RecNo() > FStatus.TotalRows) {
    FSourceEnded = true;
    return true;
  }
  return false;
}

void TIterativeConverter::RowLoop() {
  FLimitReached = false;
  FProcessed = 0;
  FRecordsSeen = 0;
  FRecordErrors = 0;
  FStepName = "HasNext";
  FSourceEnded = false;
  for (;;) {
    if (!HasNext()) {
      FSourceEnded = true;
      break;
    }
    if (StopTest()) break;
    FStepName = "ConvertOneRecord";
    // Counted before the conversion so that a record whose conversion throws still counts as read.
    ++FRecordsSeen;
    ConvertOneRecord();
    FStepName = "DoAfterConvertSome";
    UpdateProgress(false);
    FStepName = "Next";
    Next();
    ++FProcessed;
    FStepName = "HasNext";
  }
  // Reached only when the loop ends normally; an exception skips it.
  AfterLoop();
}
