#pragma once
// The unattended job: collects the name=value arguments, opens the job log
// and runs the job inside an error trap. Nothing is ever shown on screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/NameValueList.h"

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogger;

// Exit statuses of the job.
enum TJobStatus { jsSuccess = 0, jsFailed = 1, jsPartly = 2 };

class TCmdLineProcessor {
 public:
  TCmdLineProcessor();
  virtual ~TCmdLineProcessor();

  void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) { FSessionObjectFactory = factory; }
  // The whole job; false when there are no arguments or the job raised.
  bool Execute(const std::vector<std::string>& arguments);
  // Exit status of the last Execute (see TJobStatus).
  int ExitStatus() const { return FExitStatus; }

  // Value of the first argument named name (any case), trimmed; "" when absent.
  std::string GetParam(const std::string& name) const;
  // Every argument that has a name, in order; a repeated name keeps its first value.
  TNameValueList Params() const;

 protected:
  virtual bool ProcessCmd() { return false; }
  virtual bool CheckParams() { return true; }
  // Keeps the worst status seen: failed beats partly beats success.
  void ReportStatus(int status);

  std::vector<std::string> FArguments;
  std::string FLogFile;
  TConvertSessionObjectFactory* FSessionObjectFactory = nullptr;
  TLogger* FLogger = nullptr;
  std::unique_ptr<TFileLogAppender> FAppender;
  int FExitStatus = jsSuccess;
};
