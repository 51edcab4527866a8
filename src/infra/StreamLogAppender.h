#pragma once
// Writes each message as one line to a stream (standard error by default):
// the log lines without their time stamp, for a user at a terminal or the
// mail of a scheduled job.
#include <cstdio>

#include "infra/LogAppender.h"

class TStreamLogAppender : public TLogAppender {
 public:
  explicit TStreamLogAppender(std::FILE* stream = stderr, std::uint8_t level = llError) : FStream(stream) {
    Level = level;
  }
  void Append(const std::string& text) override;

 private:
  std::FILE* FStream;
};
