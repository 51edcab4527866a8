#include "app/SignalStop.h"

#include <unistd.h>

#include <atomic>
#include <utility>

#include "infra/WorkControl.h"

namespace {

std::atomic<int> gSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler needs a lock-free counter");

// Only async-signal-safe work: a lock-free counter, the stop request's
// atomics and _exit.
void OnSignal(int signal) {
  if (gSignals.fetch_add(1, std::memory_order_relaxed) > 0) ::_exit(128 + signal);
  ProcessStopRequest().Request(signal);
}

}  // namespace

TSignalStop::TSignalStop() {
  gSignals.store(0, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler: the row loop looks at the
  // stop request before its next record.
  action.sa_flags = SA_RESTART;
  // A signal ignored by whoever started the job (a background job's
  // SIGINT, nohup) stays ignored.
  for (auto [signal, old] : {std::pair{SIGINT, &FOldInt}, std::pair{SIGTERM, &FOldTerm}}) {
    sigaction(signal, nullptr, old);
    if (old->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

TSignalStop::~TSignalStop() {
  sigaction(SIGINT, &FOldInt, nullptr);
  sigaction(SIGTERM, &FOldTerm, nullptr);
}
