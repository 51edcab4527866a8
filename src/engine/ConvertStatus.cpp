/*
 * Keeps the running item's counts and steady-clock times, and fires each listener's event when one
 * is set.
 */
#include "engine/ConvertStatus.h"

#include <chrono>

int64_t TConvertStatus::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TConvertStatus::Start() {
  ConvertedCount = 0;
  ErrorCount = 0;
  NotLoadedCount = 0;
  Message.clear();
  ErrorText.clear();
  CommitNote.clear();
  Account = TRunAccount();
  StartTime = NowMs();
  EndTime = StartTime;
  Fire(OnStart);
}

void TConvertStatus::Finish() {
  EndTime = NowMs();
  Fire(OnEnd);
}

int64_t TConvertStatus::Elapsed() const { return NowMs() - StartTime; }

void TConvertStatus::SettleTotal() {
  // E.g. a total of 100 with 80 converted and no errors settles at 80; with any error the total is
  // kept.
  if (ConvertedCount != TotalRows && ErrorCount == 0) TotalRows = ConvertedCount;
}
