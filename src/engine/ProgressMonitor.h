#pragma once
// Turns counts into a progress display (bar, status, percent and hint).
// Downloads and the progress pages report through it.
#include <cstdint>
#include <string>

class TProgressMonitor {
 public:
  virtual ~TProgressMonitor() = default;
  // n = -1 when the total is unknown.
  virtual void SetMax(int64_t n) = 0;
  virtual void Progress(int64_t n) = 0;
  virtual void SetPosition(int64_t n) = 0;
  virtual void Reset() = 0;
  virtual void SetHint(const std::string& text) = 0;
  virtual void SetStatus(const std::string& text) = 0;
};
