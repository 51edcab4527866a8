#pragma once
// Line counts per file, kept while the file's stamp (size and modification
// time to the nanosecond) is unchanged. Entries are never removed.
#include <cstdint>
#include <string>

#include "infra/WorkControl.h"

class TFileLineCountCache {
 public:
  // Counting a new file reports to work and stops when it is cancelled.
  static std::int64_t LineCount(const std::string& fileName, const TWorkControl* work = nullptr);
  // For callers that count a file they hold open: the count kept for the
  // file at this stamp, and keeping a fresh one.
  static bool Find(const std::string& fileName, const std::string& stamp, std::int64_t& count);
  static void Remember(const std::string& fileName, const std::string& stamp, std::int64_t count);
};

// Size and modification time as text; empty when the file cannot be read.
std::string FileStampText(const std::string& fileName);
