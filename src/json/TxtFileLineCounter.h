#pragma once
// Counts the lines of a text file on raw bytes, 64 MiB at a time.
#include <cstdint>
#include <string>

class TTxtFileLineCounter {
 public:
  static constexpr std::size_t kChunkSize = 64u << 20;
  // 0 for a file that cannot be opened or is empty.
  static std::int64_t CountLines(const std::string& fileName);
};

std::int64_t CountLines(const std::string& fileName);
