#pragma once
// The periphery's settings in config.ini, read when needed.
#include <string>

class TPeripherySettings {
 public:
  // [Scheduler] Crontab: the command that lists and installs the user's crontab (default "crontab").
  static std::string CrontabCommand();
  // [ErrorReport] Url: where error reports are posted; empty when there is none.
  static std::string ErrorReportUrl();
};
