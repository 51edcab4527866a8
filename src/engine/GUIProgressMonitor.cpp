/*
 * Drives a progress view's bar, percent, status and hint texts, with a step that limits how often
 * Progress redraws.
 */
#include "engine/GUIProgressMonitor.h"

#include <algorithm>
#include <cstdio>

#include "engine/ConvertOutputer.h"
#include "engine/ConvertStatus.h"

namespace {
int64_t gProgressStepCap = 1000;
}

void SetProgressStepCap(int64_t cap) { gProgressStepCap = cap; }
int64_t ProgressStepCap() { return gProgressStepCap; }

// The step is about a hundredth of the total above 9999, then capped: 250000 gives 2500, cut to
// 1000. A cap of zero or less disables capping, and the result is at least 1.
int64_t ProgressStepFor(int64_t total) {
  int64_t step;
  if (total < 100)
    step = 1;
  else if (total < 1000)
    step = 10;
  else if (total <= 9999)
    step = 100;
  else
    step = (total + 99) / 100;
  if (gProgressStepCap > 0) step = std::min(step, gProgressStepCap);
  return std::max<int64_t>(step, 1);
}

int64_t TGUIProgressMonitor::Now() const { return TConvertStatus::NowMs(); }

int64_t TGUIProgressMonitor::RemainingMs(int64_t elapsed, int64_t n, int64_t total) {
  if (n <= 0 || total <= 0) return 0;
  // Scales elapsed time by the inverse of the fraction done: 3000 ms for 250 of 1000 rows gives
  // 3000/0.25 - 3000 = 9000 ms.
  double remaining = elapsed / (static_cast<double>(n) / total) - elapsed;
  return remaining < 0 ? 0 : static_cast<int64_t>(remaining + 0.5);
}

void TGUIProgressMonitor::SetMax(int64_t n) {
  // -1 marks an unknown total: ShowBarAndPercent then keeps the bar maximum one past the count and
  // shows no percent.
  if (n == -1) {
    FUnknown = true;
    FTotal = -1;
    return;
  }
  FUnknown = false;
  FTotal = n;
  FBarMax = n;
  FView->SetBarMax(n);
}

void TGUIProgressMonitor::ShowBarAndPercent(int64_t n) {
  if (FUnknown) {
    FBarMax = n + 1;
    FView->SetBarMax(FBarMax);
  }
  FView->SetBarPosition(std::clamp<int64_t>(n, 0, std::max<int64_t>(FBarMax, 0)));
  if (!FUnknown && FTotal > 0) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f %%", n * 100.0 / FTotal);
    FView->SetPercentText(percent);
  }
}

void TGUIProgressMonitor::Progress(int64_t n) {
  // Only multiples of FStep redraw, so FStep must be non-zero.
  if (n % FStep != 0) return;
  ShowBarAndPercent(n);
  int64_t elapsed = Elapsed();
  std::string count = std::to_string(n);
  // With an unknown total the total reads "> n", and the remaining time is 0 because RemainingMs
  // receives a total of 0.
  std::string total = FUnknown ? "> " + count : std::to_string(FTotal);
  SetStatus(count + " " + FNoun + " / " + total + " " + FNoun + "    Elapsed: " + FormatElapsed(elapsed, false) +
            "    Remaining: " + FormatElapsed(RemainingMs(elapsed, n, FUnknown ? 0 : FTotal), false));
}

void TGUIProgressMonitor::SetPosition(int64_t n) { ShowBarAndPercent(n); }

void TGUIProgressMonitor::Reset() {
  FView->SetBarPosition(0);
  FStatus.clear();
  FView->SetStatusText("");
  FView->SetPercentText("");
  FView->SetHintText("");
}

void TGUIProgressMonitor::SetHint(const std::string& text) { FView->SetHintText(text); }

void TGUIProgressMonitor::SetStatus(const std::string& text) {
  FStatus = text;
  FView->SetStatusText(text);
}
