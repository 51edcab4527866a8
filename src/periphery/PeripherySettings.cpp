/*
 * Reads the periphery's settings from config.ini on every call; a file that cannot be opened or a
 * missing key gives the built-in default.
 */
#include "periphery/PeripherySettings.h"

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"

namespace {
std::string ReadSetting(const char* section, const char* key, const char* def) {
  try {
    TIniFile ini(GetConfigIniPath());
    return ini.ReadString(section, key, def);
  } catch (const EError&) {
    return def;  // no per-user folder
  }
}
}  // namespace

std::string TPeripherySettings::CrontabCommand() {
  std::string command = ReadSetting("Scheduler", "Crontab", "crontab");
  // An empty Crontab entry also falls back to "crontab", so the command is never empty.
  return command.empty() ? "crontab" : command;
}

std::string TPeripherySettings::ErrorReportUrl() { return ReadSetting("ErrorReport", "Url", ""); }
