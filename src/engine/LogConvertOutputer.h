#pragma once
// Writes a run's errors, notices and end lines into the conversion log.
#include "engine/ConvertOutputer.h"

class TLogConvertOutputer : public TConvertOutputer {
 public:
  void OnErrorEvent() override;
  void OnMessageEvent() override;
  void OnStartEvent() override {}
  void OnEndEvent() override;
  void OnProgressEvent() override {}
};
