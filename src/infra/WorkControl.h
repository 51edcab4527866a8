#pragma once
// What long work (counting lines, reading a whole document, scanning a
// folder, the row loop) reports its progress to and is stopped through. The
// window hands in its own; the command line hands none or a quiet one.
#include <atomic>
#include <cstdint>

#include "infra/Exception.h"

// Raised by long work that saw the cancel request; the work undid nothing
// that its caller does not undo.
class ECancelled : public EError {
 public:
  ECancelled() : EError("Cancelled.") {}
};

// One flag, set from any thread (or a signal handler), read by the work.
class TCancelRequest {
 public:
  // signal: the signal that asks (SIGINT, SIGTERM), 0 for a user's Stop.
  void Request(int signal = 0) {
    if (signal != 0) FSignal.store(signal, std::memory_order_relaxed);
    FRequested.store(true, std::memory_order_relaxed);
  }
  void Clear() {
    FRequested.store(false, std::memory_order_relaxed);
    FSignal.store(0, std::memory_order_relaxed);
  }
  bool Requested() const { return FRequested.load(std::memory_order_relaxed); }
  // The signal that requested the stop; 0 when none did.
  int Signal() const { return FSignal.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> FRequested{false};
  std::atomic<int> FSignal{0};
};

// The stop request of the whole process: the unattended job's SIGINT and
// SIGTERM handlers set it, and its long work (the row loop, downloads)
// reads it. The window application never sets it.
TCancelRequest& ProcessStopRequest();

class TProgressSink {
 public:
  virtual ~TProgressSink() = default;
  // done units of total (-1 when the total is unknown); the work decides what
  // a unit is (bytes, lines, files, records) and calls at most every 50 ms.
  virtual void Progress(std::int64_t done, std::int64_t total) = 0;
};

// Both parts optional: work handed an empty control runs to its end quietly.
struct TWorkControl {
  TProgressSink* Sink = nullptr;
  TCancelRequest* Cancel = nullptr;

  bool Cancelled() const { return Cancel && Cancel->Requested(); }
  // Reports when a sink is set and enough time passed since the last report
  // (always when force), then raises ECancelled when a cancel was requested,
  // also one requested by the sink itself.
  void Step(std::int64_t done, std::int64_t total, bool force = false) const;
  void ThrowIfCancelled() const {
    if (Cancelled()) throw ECancelled();
  }

  static constexpr std::int64_t kReportIntervalMs = 50;
  mutable std::int64_t LastReportMs = -1;
};

// Milliseconds of a monotonic clock.
std::int64_t MonotonicMs();
