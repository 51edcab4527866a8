#pragma once
// Counts the lines of a text file on raw bytes, 64 MiB at a time.
#include <cstdint>
#include <string>

#include "infra/WorkControl.h"

class TTxtFileLineCounter {
 public:
  static constexpr std::size_t kChunkSize = 64u << 20;
  // 0 for an empty file; raises EInOutError with the file and the system's
  // reason when it cannot be opened or read. Reports bytes read to work and
  // raises ECancelled when it is cancelled.
  static std::int64_t CountLines(const std::string& fileName, const TWorkControl* work = nullptr);
};

std::int64_t CountLines(const std::string& fileName, const TWorkControl* work = nullptr);
