/*
 * Moves a progress bar forward by one for each item that did not fail. Reset zeroes that count and
 * restarts the timer before a run.
 */
#include "engine/ProgressBatchOutputer.h"

TProgressBatchOutputer::TProgressBatchOutputer(TProgressView* view, const std::string& noun) : FMonitor(view) {
  FMonitor.SetUnitNoun(noun);
}

void TProgressBatchOutputer::Reset() {
  FDone = 0;
  FMonitor.Reset();
  FMonitor.StartTimer();
}

void TProgressBatchOutputer::SetItemCount(int n) {
  FMonitor.SetMax(n);
  // Above 1000 items the bar steps about 1% at a time: 2500 items give (2500+99)/100 = 25.
  FMonitor.SetProgressStep(n > 1000 ? (n + 99) / 100 : 1);
}

void TProgressBatchOutputer::ItemResult(TRunOutcome result) {
  // A failed item does not move the bar, so it can stop short of its maximum.
  if (result == TRunOutcome::Failed) return;
  ++FDone;
  FMonitor.Progress(FDone);
}

void TProgressBatchOutputer::ShowTotal(int64_t totalRecords) {
  FMonitor.SetStatus(FMonitor.StatusText() + "    " + "Total Records: " + std::to_string(totalRecords));
}

void TProgressBatchOutputer::ShowMessage(const std::string& text) { FMonitor.SetHint(text); }
