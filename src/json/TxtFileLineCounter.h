#pragma once
// Counts the lines of a text file on raw bytes, 64 MiB at a time.
#include <cstdint>
#include <string>
#include <string_view>

#include "infra/WorkControl.h"

class TRawInput;

class TTxtFileLineCounter {
 public:
  static constexpr std::size_t kChunkSize = 64u << 20;
  // 0 for an empty file; raises EInOutError with the file and the system's
  // reason when it cannot be opened or read. Reports bytes read to work and
  // raises ECancelled when it is cancelled.
  static std::int64_t CountLines(const std::string& fileName, const TWorkControl* work = nullptr);
  // The same on a file already open, its lines told apart by the encoding
  // (UTF-16 line feeds are two bytes); reads it from its start.
  static std::int64_t CountLines(TRawInput& input, std::string_view encodingName, const TWorkControl* work = nullptr);
};

std::int64_t CountLines(const std::string& fileName, const TWorkControl* work = nullptr);
