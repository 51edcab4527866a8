#pragma once
#include <string_view>

#include "infra/Logger.h"

// Registry of named loggers; names compare without regard to case.
// "Global" is the program's main logger, "cmdline" the command-line job's.
class TLog {
 public:
  static TLogger* GetLogger(std::string_view name = "Global");
};
