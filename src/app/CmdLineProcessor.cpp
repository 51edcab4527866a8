#include "app/CmdLineProcessor.h"

#include <algorithm>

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
  // The named logger outlives this processor: never leave it our appender.
  if (FLogger && FAppender) FLogger->RemoveAppender(FAppender.get());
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

bool TCmdLineProcessor::Execute(const std::vector<std::string>& arguments) {
  FExitStatus = jsSuccess;
  if (arguments.empty()) {
    FExitStatus = jsFailed;
    return false;
  }
  FArguments.insert(FArguments.end(), arguments.begin(), arguments.end());
  FLogFile = GetParam("logfile");
  FAppender = std::make_unique<TFileLogAppender>(FLogFile, llInfo);
  FLogger = TLog::GetLogger("cmdline");
  FLogger->AddAppender(FAppender.get());
  try {
    if (!CheckParams()) {
      FExitStatus = jsFailed;
      return false;
    }
    const bool result = ProcessCmd();
    if (!result) ReportStatus(jsFailed);
    return result;
  } catch (const std::exception& e) {
    FLogger->Error(e.what());
    FExitStatus = jsFailed;
    return false;
  }
}
