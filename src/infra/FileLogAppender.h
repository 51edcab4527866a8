#pragma once
#include "infra/LogAppender.h"

// Appends each message as one time-stamped line to FileName (nothing when empty).
class TFileLogAppender : public TLogAppender {
 public:
  TFileLogAppender() = default;
  explicit TFileLogAppender(std::string fileName, std::uint8_t level = llDebug) : FileName(std::move(fileName)) {
    Level = level;
  }
  void Append(const std::string& text) override;

  // Not owned. When set, a line that cannot be written is reported there
  // once and the appender stops writing, instead of raising to the caller
  // (a job must not fail because its log cannot be written).
  void SetFailureOutput(TLogAppender* output) { FFailureOutput = output; }

  std::string FileName;

 private:
  TLogAppender* FFailureOutput = nullptr;
};
