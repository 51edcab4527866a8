#pragma once
// Turns counts into bar moves and the texts beside the bar, every
// progress-step counts.
#include <cstdint>
#include <string>

#include "engine/ProgressMonitor.h"
#include "engine/ProgressView.h"

class TGUIProgressMonitor : public TProgressMonitor {
 public:
  explicit TGUIProgressMonitor(TProgressView* view) : FView(view) {}

  void SetMax(int64_t n) override;
  void Progress(int64_t n) override;
  void SetPosition(int64_t n) override;
  void Reset() override;
  void SetHint(const std::string& text) override;
  void SetStatus(const std::string& text) override;

  void StartTimer() { FStartTime = Now(); }
  void SetProgressStep(int64_t step) { FStep = step < 1 ? 1 : step; }
  int64_t ProgressStep() const { return FStep; }
  void SetUnitNoun(const std::string& noun) { FNoun = noun; }
  const std::string& UnitNoun() const { return FNoun; }
  const std::string& StatusText() const { return FStatus; }
  int64_t Elapsed() const { return Now() - FStartTime; }

  // Milliseconds since the remaining time is estimated from n of total.
  static int64_t RemainingMs(int64_t elapsed, int64_t n, int64_t total);

 protected:
  virtual int64_t Now() const;

 private:
  void ShowBarAndPercent(int64_t n);

  TProgressView* FView;
  int64_t FStartTime = 0;
  int64_t FStep = 1;
  std::string FNoun = "records";
  int64_t FTotal = 0;
  bool FUnknown = false;
  int64_t FBarMax = 0;
  std::string FStatus;
};

// Cap of the progress step (set at start-up; 1000 by default).
void SetProgressStepCap(int64_t cap);
int64_t ProgressStepCap();
// 1 below 100, 10 below 1000, 100 up to 9999, else total / 100 rounded up;
// capped.
int64_t ProgressStepFor(int64_t total);
