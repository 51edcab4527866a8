#pragma once
// An outputer that listens to the status of a converter.
#include "engine/ConvertStatus.h"
#include "engine/Outputer.h"

class TConvertOutputer : public TOutputer {
 public:
  void SetStatus(TConvertStatus* status) { FStatus = status; }
  TConvertStatus* Status() const { return FStatus; }
  // Installs the five handlers on the status.
  void Attach() override;

  virtual void OnErrorEvent() = 0;
  virtual void OnMessageEvent() = 0;
  virtual void OnStartEvent() = 0;
  virtual void OnEndEvent() = 0;
  virtual void OnProgressEvent() = 0;
  // The commit note goes to the log file as the run goes, so that after a
  // crash its last such line tells where a re-run continues.
  virtual void OnCommitEvent();

 protected:
  TConvertStatus* FStatus = nullptr;
};

// "%.2d:%.2d:%.2d.%.3d" (with milliseconds) or "%.2d:%.2d:%.2d" with the
// seconds rounded; hours are not wrapped at 24.
std::string FormatElapsed(int64_t ms, bool withMilliseconds);
