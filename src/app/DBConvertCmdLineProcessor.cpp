/*
 * Validates the job's arguments. It then either runs a quick import, or logs on to the databases
 * and runs a workspace of session files, one session or one SQL script. Each run step reports
 * through ReportStatus, so the worst result of a workspace becomes the exit status. The process
 * stop request is checked between sessions and handed into each one.
 */
#include "app/DBConvertCmdLineProcessor.h"

#include "app/ConvertSessionCmdHandler.h"
#include "app/QuickImport.h"
#include "app/TextFileLoader.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "infra/FileUtil.h"
#include "infra/Logger.h"
#include "infra/MyIniFile.h"
#include "infra/StrUtil.h"
#include "infra/WorkControl.h"
#include "json/TextFileUtil.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/UniSqlExecutor.h"

namespace {
// Every option name the job knows (any case). New options go here.
const char* const kKnownOptions[] = {"session", "workspace", "source_sql", "dest_sql", "sql", "logfile",
                                     // The SQLite logon (the shorter names are read when the longer are absent).
                                     "sqlite_database", "sqlite_password", "sqlite_unicode", "database", "password"};
}  // namespace

const std::vector<std::string>& TDBConvertCmdLineProcessor::JobOptions() {
  static const std::vector<std::string> kJobOptions = {"workspace", "session", "source_sql",
                                                       "dest_sql",  "sql",     "source"};
  return kJobOptions;
}

// Case-insensitive match against the fixed list first, then the quick-import option names; a name
// in neither is refused by the base CheckParams.
bool TDBConvertCmdLineProcessor::IsKnownOption(const std::string& name) const {
  for (const char* known : kKnownOptions)
    if (SameText(name, known)) return true;
  for (const std::string& known : TQuickImportOptions::OptionNames())
    if (SameText(name, known)) return true;
  return false;
}

bool TDBConvertCmdLineProcessor::CheckParams() {
  if (!TCmdLineProcessor::CheckParams()) return false;
  bool hasJob = false;
  // Params keeps only the first value of a repeated name, so "session=a session=" passes on a
  // while "session= session=a" is refused.
  for (const auto& [name, value] : Params()) {
    bool isJob = false;
    for (const std::string& job : JobOptions()) isJob = isJob || SameText(name, job);
    if (!isJob) continue;
    if (value.empty()) {
      RefuseArgument("Option \"" + name + "\" has no value.");
      return false;
    }
    hasJob = true;
  }
  // A command line of logon options only, such as sqlite_database=x.db, ends here.
  if (!hasJob) {
    RefuseArgument(
        "Nothing to run: give source=JSON, session=FILE, workspace=FILE, dest_sql=FILE, sql=FILE or "
        "source_sql=FILE.");
    return false;
  }
  return true;
}

bool TDBConvertCmdLineProcessor::ProcessCmd() {
  // A quick import takes precedence over every other job and skips the logon below; its status
  // becomes the job's.
  if (TQuickImportOptions::IsRequested(Params())) {
    TQuickImport quick(FDestDBObjectFactory, FSessionObjectFactory, FLogger, FLogFile);
    ReportStatus(quick.Run(Params()));
    return true;
  }
  FSession = GetParam("session");
  // A session that is not there would only lead to a logon message.
  if (GetParam("workspace").empty() && !FSession.empty() && !FileExists(FSession)) {
    FLogger->Error("session file: " + FSession + " not exists.");
    return false;
  }
  if (!Logon()) return false;
  FWorkspace = GetParam("workspace");
  if (!FWorkspace.empty()) {
    RunWorkspace();
  } else if (!FSession.empty()) {
    RunSession();
  } else {
    // Tried in this order, and only the first non-empty one runs: with source_sql=a.sql and
    // sql=b.sql, only a.sql runs, against the source.
    static const std::pair<const char*, const char*> kSqlOptions[] = {
        {"source_sql", "source"}, {"dest_sql", "dest"}, {"sql", "check"}};
    for (const auto& [option, target] : kSqlOptions) {
      FSqlFile = GetParam(option);
      if (!FSqlFile.empty()) {
        FSqlTarget = target;
        ExecuteSqlFile();
        break;
      }
    }
  }
  return true;
}

bool TDBConvertCmdLineProcessor::HasDBParams() const {
  // Substring match on the lower-cased name: sqlite_database=x.db counts, while password or
  // sqlite_unicode alone do not.
  for (const std::string& name : Params().Names()) {
    const std::string lower = LowerCase(name);
    if (lower.find("database") != std::string::npos || lower.find("server") != std::string::npos) return true;
  }
  return false;
}

bool TDBConvertCmdLineProcessor::SessionHasSection(const std::string& section) const {
  if (FSession.empty()) return false;
  // The session file is parsed afresh on each call.
  TMyIniFile ini(FSession);
  for (const std::string& name : ini.ReadSections())
    if (SameText(name, section)) return true;
  return false;
}

bool TDBConvertCmdLineProcessor::LogonSide(TDBObjectFactory* factory, bool fromCmdLine, const std::string& section) {
  TDBLogon* logon = factory->GetLogon();
  // From the command line the section is not used; the logon reads the arguments themselves.
  if (fromCmdLine) return logon->LogonFromCmdLine(Params());
  return logon->LogonFromIni(FSession, section);
}

bool TDBConvertCmdLineProcessor::Logon() {
  // With neither factory there is nothing to log on to, which counts as success.
  if (!FSourceDBObjectFactory && !FDestDBObjectFactory) return true;
  try {
    // Decided once for both sides: any database or server argument makes every side log on from
    // the command line and ignore the session file.
    const bool fromCmdLine = HasDBParams();
    if (FSourceDBObjectFactory) {
      std::string section;
      if (!fromCmdLine) {
        if (SessionHasSection("SourceDB")) {
          section = "SourceDB";
        } else if (FDestDBObjectFactory == FSourceDBObjectFactory && SessionHasSection("TargetDB")) {
          section = "TargetDB";
        } else {
          FLogger->Error("Can not logon Source DB, no cmd params, no ini values.");
          return false;
        }
      }
      if (!LogonSide(FSourceDBObjectFactory, fromCmdLine, section)) return false;
    }
    // A destination that shares the source's factory was already logged on above and is skipped.
    if (FDestDBObjectFactory && FDestDBObjectFactory != FSourceDBObjectFactory) {
      if (!fromCmdLine && !SessionHasSection("TargetDB")) {
        FLogger->Error("Can not logon Target DB, no cmd params, no ini values.");
        return false;
      }
      return LogonSide(FDestDBObjectFactory, fromCmdLine, "TargetDB");
    }
    return true;
  } catch (const std::exception& e) {
    FLogger->Error(e.what());
    return false;
  }
}

void TDBConvertCmdLineProcessor::RunWorkspace() {
  if (!FileExists(FWorkspace)) {
    FLogger->Error("workspace file: " + FWorkspace + " not exists.");
    ReportStatus(jsFailed);
    return;
  }
  FLogger->Info(FWorkspace);
  // Each line is taken as a session path and run in turn; a failing session is reported and the
  // next one still runs.
  for (const std::string& line : LoadTextLines(FWorkspace)) {
    // A signal stops the job: no further session starts.
    if (ProcessStopRequest().Requested()) break;
    FSession = line;
    RunSession();
  }
}

void TDBConvertCmdLineProcessor::RunSession() {
  if (!FileExists(FSession)) {
    FLogger->Error("session file: " + FSession + " not exists.");
    ReportStatus(jsFailed);
    return;
  }
  FLogger->Info(FSession);
  // A missing factory and a file that is not a session both fail this session only.
  if (!FSessionObjectFactory || !FSessionObjectFactory->IsSessionFile(FSession)) {
    FLogger->Error("invalid session file: " + FSession);
    ReportStatus(jsFailed);
    return;
  }
  // A session that cannot even be loaded (its source file is gone, say) fails
  // alone: the other sessions of a workspace still run.
  try {
    TConvertSessionCmdHandler handler(FSessionObjectFactory);
    handler.SetErrorOutput(FErrorOutput);
    handler.SetJobLog(FAppender.get());
    // Hands the process stop request to the run's executor.
    handler.SetWorkControl(TWorkControl{nullptr, &ProcessStopRequest()});
    const int status = handler.Execute(FSession, FLogFile);
    ReportStatus(status);
    // Whatever did not go through is said on the screen, too.
    if (status != jsSuccess) FLogger->Log(llWarn, SummaryText(handler.Account()));
  } catch (const std::exception& e) {
    FLogger->Error(e.what());
    ReportStatus(jsFailed);
  }
}

void TDBConvertCmdLineProcessor::ExecuteSqlFile() {
  TDBObjectFactory* factory = nullptr;
  if (FSqlTarget == "source") {
    factory = FSourceDBObjectFactory;
  } else if (FSqlTarget == "dest") {
    factory = FDestDBObjectFactory;
  } else {
    // For sql=FILE the source is used when there is one, otherwise the destination.
    factory = FSourceDBObjectFactory ? FSourceDBObjectFactory : FDestDBObjectFactory;
  }
  if (!factory) {
    FLogger->Error("can not execute sql file, check your parameter sql/source_sql/dest_sql.");
    ReportStatus(jsFailed);
    return;
  }
  FLogger->Info("start execute sql.");
  try {
    TUniSqlExecutor executor(factory->GetConnection());
    const std::string script = LoadScriptText(FSqlFile);
    FLogger->Info(script);
    executor.Execute(script);
  } catch (const std::exception& e) {
    FLogger->Error(std::string("exception: ") + e.what());
    ReportStatus(jsFailed);
  }
  // Logged even when the script threw, after the failure line.
  FLogger->Info("end execute sql.");
}
