/*
 * Maps a run outcome to the job's exit status and to the word shown for it. Stopped counts as
 * Partly, and any value not matched by a case falls through to Failed.
 */
#include "engine/RunOutcome.h"

TJobStatus ExitStatusOf(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::Success:
      return jsSuccess;
    case TRunOutcome::Partly:
    case TRunOutcome::Stopped:
      return jsPartly;
    case TRunOutcome::Failed:
      break;
  }
  return jsFailed;
}

const char* RunOutcomeText(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::Success:
      return "Success";
    case TRunOutcome::Partly:
    case TRunOutcome::Stopped:
      return "Partly";
    case TRunOutcome::Failed:
      break;
  }
  return "Failed";
}
