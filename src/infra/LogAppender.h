#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Log levels, lowest first.
enum : std::uint8_t { llDebug = 0, llInfo = 1, llWarn = 2, llError = 3, llFatal = 4 };

// Receives messages that already carry their level prefix.
class TLogAppender {
 public:
  virtual ~TLogAppender() = default;
  virtual void Append(const std::string& text) = 0;

  void SetDebug() { Level = llDebug; }
  void SetInfo() { Level = llInfo; }
  void SetError() { Level = llError; }

  // Read by whichever thread logs.
  std::atomic<std::uint8_t> Level{llDebug};
};
