#pragma once
// Makes batch-file options for the dialog of the window application.
#include <memory>
#include <string>

#include "app/BatchOptions.h"

class TBatchFileCreator {
 public:
  virtual ~TBatchFileCreator() = default;

  std::string OptionNameMode;  // empty in this program
  static constexpr const char* kDefaultExt = "sh";

  // Options for a session path (may be empty): the log file and the script
  // are proposed beside it with the extensions ".log" and ".sh".
  virtual std::unique_ptr<TBatchOptions> NewOptions(const std::string& sessionFile);
};
