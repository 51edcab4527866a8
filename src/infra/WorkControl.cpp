#include "infra/WorkControl.h"

#include <time.h>

std::int64_t MonotonicMs() {
  // The coarse clock (a few ms fine) costs a few ns: the row loop asks it
  // once per record.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {
// Constant-initialised: a signal handler may reach it before anything else.
constinit TCancelRequest gProcessStop;
}  // namespace

TCancelRequest& ProcessStopRequest() { return gProcessStop; }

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
