#pragma once
// A monitor that shows nothing (downloads without a page).
#include "engine/ProgressMonitor.h"

class TMockProgressMonitor : public TProgressMonitor {
 public:
  void SetMax(int64_t) override {}
  void Progress(int64_t) override {}
  void SetPosition(int64_t) override {}
  void Reset() override {}
  void SetHint(const std::string&) override {}
  void SetStatus(const std::string&) override {}
};
