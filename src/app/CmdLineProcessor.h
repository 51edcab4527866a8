#pragma once
// The unattended job: collects the name=value arguments, opens the job log
// and runs the job inside an error trap. Every error line of the job also
// goes to the error output (standard error), and a run whose exit status is
// not 0 ends there with one summary line; a clean run prints nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/NameValueList.h"
#include "engine/RunAccount.h"
#include "engine/RunOutcome.h"

class TConvertSessionObjectFactory;
class TFileLogAppender;
class TLogAppender;
class TLogger;

// Exit statuses of the job: TJobStatus (engine/RunOutcome.h).

class TCmdLineProcessor {
 public:
  TCmdLineProcessor();
  virtual ~TCmdLineProcessor();

  void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) { FSessionObjectFactory = factory; }
  // Not owned; nullptr shows nothing. Receives the job's lines of level
  // warn and above without their time stamp.
  void SetErrorOutput(TLogAppender* output) { FErrorOutput = output; }
  // The whole job; false when there are no arguments, they are refused or
  // the job raised.
  bool Execute(const std::vector<std::string>& arguments);
  // Exit status of the last Execute (see TJobStatus).
  int ExitStatus() const { return FExitStatus; }

  // Value of the first argument named name (any case), trimmed; "" when absent.
  std::string GetParam(const std::string& name) const;
  // Every argument that has a name, in order; a repeated name keeps its first value.
  TNameValueList Params() const;

  // "Summary: " and the run's account (its counts and why it ended).
  static std::string SummaryText(const TRunAccount& account);

 protected:
  virtual bool ProcessCmd() { return false; }
  // Refuses arguments that are not name=value and names IsKnownOption
  // does not know, each with a message naming it.
  virtual bool CheckParams();
  virtual bool IsKnownOption(const std::string& /*name*/) const { return true; }
  // Logs an argument error with a pointer to the help text.
  void RefuseArgument(const std::string& message);
  // Keeps the worst status seen: failed beats partly beats success.
  void ReportStatus(int status);

  std::vector<std::string> FArguments;
  std::string FLogFile;
  TConvertSessionObjectFactory* FSessionObjectFactory = nullptr;
  TLogger* FLogger = nullptr;
  std::unique_ptr<TFileLogAppender> FAppender;
  TLogAppender* FErrorOutput = nullptr;
  int FExitStatus = jsSuccess;

 private:
  void OpenLogFile();
};
