#pragma once
#include "infra/LogAppender.h"

// Appends each message as one time-stamped line to FileName (nothing when empty).
class TFileLogAppender : public TLogAppender {
 public:
  TFileLogAppender() = default;
  explicit TFileLogAppender(std::string fileName, std::uint8_t level = llDebug)
      : FileName(std::move(fileName)) { Level = level; }
  void Append(const std::string& text) override;

  std::string FileName;
};
