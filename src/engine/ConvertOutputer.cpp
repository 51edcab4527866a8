/*
 * Connects a status object's event callbacks to this outputer's handlers, writes each commit note
 * to the log file, and formats elapsed milliseconds as hours:minutes:seconds, with or without
 * milliseconds.
 */
#include "engine/ConvertOutputer.h"

#include <cstdio>

void TConvertOutputer::Attach() {
  // Each handler captures this, so the status must not fire events after the outputer is gone;
  // Attach replaces any handlers set before.
  FStatus->OnError = [this] { OnErrorEvent(); };
  FStatus->OnMessage = [this] { OnMessageEvent(); };
  FStatus->OnStart = [this] { OnStartEvent(); };
  FStatus->OnEnd = [this] { OnEndEvent(); };
  FStatus->OnProgress = [this] { OnProgressEvent(); };
  FStatus->OnCommit = [this] { OnCommitEvent(); };
}

void TConvertOutputer::OnCommitEvent() {
  try {
    WriteFileLine(FStatus->CommitNote);
  } catch (const std::exception&) {
    // A note the log cannot take does not end the run; the end lines will
    // report the log's failure.
  }
}

std::string FormatElapsed(int64_t ms, bool withMilliseconds) {
  // A negative duration prints as zero.
  if (ms < 0) ms = 0;
  char buf[64];
  if (withMilliseconds) {
    // Example: 3723456 ms gives 3723 s, which prints as "01:02:03.456"; hours above 99 just take
    // more digits.
    int64_t s = ms / 1000;
    std::snprintf(buf, sizeof buf, "%.2lld:%.2lld:%.2lld.%.3lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60),
                  static_cast<long long>(ms % 1000));
  } else {
    // Rounds to the nearest second: 1500 ms prints as "00:00:02", while 1499 ms prints as
    // "00:00:01".
    int64_t s = (ms + 500) / 1000;
    std::snprintf(buf, sizeof buf, "%.2lld:%.2lld:%.2lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  }
  return buf;
}
