#pragma once
// Runs one session file unattended, logging into the job's log file.
#include <string>

#include "engine/RunAccount.h"
#include "infra/WorkControl.h"

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogAppender;

class TConvertSessionCmdHandler {
 public:
  explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory* factory) : FFactory(factory) {}
  // Not owned: where the run's failure lines also go.
  void SetErrorOutput(TLogAppender* output) { FErrorOutput = output; }
  // The job log's appender, which the conversion log then writes through.
  void SetJobLog(TFileLogAppender* jobLog) { FJobLog = jobLog; }
  // Returns the exit status of the run (0 success, 2 partly or stopped,
  // 1 failed).
  int Execute(const std::string& sessionPath, const std::string& logPath);
  // Handed to the run's executor; none by default.
  void SetWorkControl(const TWorkControl& work) { FWork = work; }
  // What became of the records of the last Execute.
  const TRunAccount& Account() const { return FAccount; }

 private:
  TConvertSessionObjectFactory* FFactory;
  TWorkControl FWork;
  TLogAppender* FErrorOutput = nullptr;
  TRunAccount FAccount;
  TFileLogAppender* FJobLog = nullptr;
};
