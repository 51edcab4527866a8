#include "infra/WorkControl.h"

#include <chrono>

std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TWorkControl::Step(std::int64_t done, std::int64_t total, bool force) const {
  if (Sink) {
    const std::int64_t now = MonotonicMs();
    if (force || LastReportMs < 0 || now - LastReportMs >= kReportIntervalMs) {
      LastReportMs = now;
      Sink->Progress(done, total);
    }
  }
  ThrowIfCancelled();
}
