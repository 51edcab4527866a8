#pragma once
// Runs one session file unattended, logging into the job's log file.
#include <string>

#include "infra/WorkControl.h"

class TConvertSessionObjectFactory;

class TConvertSessionCmdHandler {
 public:
  explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory* factory) : FFactory(factory) {}
  // Returns the exit status of the run (0 success, 2 partly or stopped,
  // 1 failed).
  int Execute(const std::string& sessionPath, const std::string& logPath);
  // Handed to the run's executor; none by default.
  void SetWorkControl(const TWorkControl& work) { FWork = work; }

 private:
  TConvertSessionObjectFactory* FFactory;
  TWorkControl FWork;
};
