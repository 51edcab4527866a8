#include "app/CmdLineProcessor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "infra/FileLogAppender.h"
#include "infra/Log.h"
#include "infra/Logger.h"
#include "infra/StrUtil.h"

namespace {
// Splits "name=value"; false for an argument without "=". A double quote
// only groups text on a command line and is removed wherever it stands,
// also when a launcher hands the quotes through.
bool SplitArgument(std::string argument, std::string& name, std::string& value) {
  argument.erase(std::remove(argument.begin(), argument.end(), '"'), argument.end());
  const size_t eq = argument.find('=');
  if (eq == std::string::npos) return false;
  name = argument.substr(0, eq);
  value = std::string(Trim(std::string_view(argument).substr(eq + 1)));
  return true;
}
}  // namespace

TCmdLineProcessor::TCmdLineProcessor() = default;

TCmdLineProcessor::~TCmdLineProcessor() {
  // The named logger outlives this processor: never leave it our appenders.
  if (FLogger && FAppender) FLogger->RemoveAppender(FAppender.get());
  if (FLogger && FErrorOutput) FLogger->RemoveAppender(FErrorOutput);
}

std::string TCmdLineProcessor::GetParam(const std::string& name) const {
  std::string argName, value;
  for (const std::string& argument : FArguments) {
    if (SplitArgument(argument, argName, value) && SameText(argName, name)) return value;
  }
  return {};
}

TNameValueList TCmdLineProcessor::Params() const {
  TNameValueList params;
  std::string name, value;
  for (const std::string& argument : FArguments) {
    if (SplitArgument(argument, name, value) && !params.Contains(name)) params.Add(name, value);
  }
  return params;
}

void TCmdLineProcessor::ReportStatus(int status) {
  if (status == jsFailed || (status == jsPartly && FExitStatus == jsSuccess)) FExitStatus = status;
}

void TCmdLineProcessor::RefuseArgument(const std::string& message) {
  FLogger->Error(message + " See \"ferrolune --help\".");
}

bool TCmdLineProcessor::CheckParams() {
  bool ok = true;
  std::string name, value;
  for (const std::string& argument : FArguments) {
    if (!SplitArgument(argument, name, value)) {
      RefuseArgument("Argument \"" + argument + "\" is not an option of the form name=value.");
      ok = false;
    } else if (!IsKnownOption(name)) {
      RefuseArgument("Unknown option \"" + name + "\" in \"" + argument + "\".");
      ok = false;
    }
  }
  return ok;
}

void TCmdLineProcessor::OpenLogFile() {
  if (FLogFile.empty()) return;
  // Tried once up front: a log that cannot be opened is said at once, and
  // the job still runs.
  if (std::FILE* f = std::fopen(FLogFile.c_str(), "ab")) {
    std::fclose(f);
    return;
  }
  const std::string reason = std::strerror(errno);
  if (FErrorOutput)
    FErrorOutput->Append(std::string(TLogger::LevelPrefix(llError)) + "Cannot open log file \"" + FLogFile +
                         "\": " + reason + ". The job runs without it.");
  FLogFile.clear();
}

std::string TCmdLineProcessor::SummaryText(const TRunAccount& account) {
  return "Summary: " + RunAccountText(account);
}

bool TCmdLineProcessor::Execute(const std::vector<std::string>& arguments) {
  FExitStatus = jsSuccess;
  if (arguments.empty()) {
    FExitStatus = jsFailed;
    return false;
  }
  FArguments.insert(FArguments.end(), arguments.begin(), arguments.end());
  FLogger = TLog::GetLogger("cmdline");
  if (FErrorOutput) {
    FErrorOutput->Level = llWarn;
    // First, so that a line reaches the screen even when the file fails.
    FLogger->AddAppender(FErrorOutput);
  }
  FLogFile = GetParam("logfile");
  OpenLogFile();
  FAppender = std::make_unique<TFileLogAppender>(FLogFile, llInfo);
  FAppender->SetFailureOutput(FErrorOutput);
  FLogger->AddAppender(FAppender.get());
  bool result = false;
  try {
    if (!CheckParams()) {
      FExitStatus = jsFailed;
      return false;
    }
    result = ProcessCmd();
    if (!result) ReportStatus(jsFailed);
  } catch (const std::exception& e) {
    FLogger->Error(e.what());
    FExitStatus = jsFailed;
    result = false;
  }
  return result;
}
