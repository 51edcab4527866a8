#pragma once
// Runs one session file unattended, logging into the job's log file.
#include <string>

class TConvertSessionObjectFactory;

class TConvertSessionCmdHandler {
 public:
  explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory* factory) : FFactory(factory) {}
  // Returns the exit status of the run (0 success, 2 partly, 1 failed).
  int Execute(const std::string& sessionPath, const std::string& logPath);

 private:
  TConvertSessionObjectFactory* FFactory;
};
