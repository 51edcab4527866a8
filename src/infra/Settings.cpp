/*
 * Holds the per-user settings in file-level globals. Load fills them from config.ini and the
 * registry store, the getters return them, and the setters change them and write them back. Load
 * first resets every value to its default, so a missing folder or a failing read leaves defaults
 * rather than values from an earlier Load.
 */
#include "infra/Settings.h"

#include <algorithm>
#include <cstdint>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/Registry.h"
#include "infra/StrUtil.h"

namespace {
std::string gDefaultFieldType;
bool gNotCreateEmptyExportFile = false;
bool gShowLaunch = true;
int gBusyTimeout = 5000;
constexpr int kDefaultConnectTimeout = 30;
constexpr int kDefaultStallTimeout = 60;
constexpr int kMaxTimeout = 86400;
int gConnectTimeout = kDefaultConnectTimeout;
int gStallTimeout = kDefaultStallTimeout;
// Empty unless the last Load found an invalid Download timeout.
std::string gDownloadSettingsError;
std::int64_t gMaxRecordBytes = TSettings::kDefaultMaxRecordBytes;

// A byte count; a wrong or negative value keeps the default.
std::int64_t ReadByteCount(TIniFile& ini, const char* section, const char* key, std::int64_t def) {
  // Example: " 4096 " gives 4096, while "-1", "1e6" or "12 KB" give def because a character is not
  // a digit.
  const std::string text(Trim(ini.ReadString(section, key, "")));
  if (text.empty()) return def;
  std::int64_t v = 0;
  for (char c : text) {
    // Stopping once v exceeds (INT64_MAX - 9) / 10 guarantees that v * 10 + 9 still fits, so the
    // number never overflows.
    if (c < '0' || c > '9' || v > (INT64_MAX - 9) / 10) return def;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "-1" / "0" as the registry keeps them; also "true"/"false"; else false.
bool TextToBool(std::string_view text) {
  std::string_view t = Trim(text);
  if (SameText(t, "true")) return true;
  if (t.empty() || SameText(t, "false")) return false;
  bool negative = false;
  if (t.front() == '-' || t.front() == '+') {
    negative = true;
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  bool nonZero = false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    if (c != '0') nonZero = true;
  }
  (void)negative;
  return nonZero;
}
}  // namespace

void TSettings::Load() {
  gDefaultFieldType.clear();
  gNotCreateEmptyExportFile = false;
  gBusyTimeout = 5000;
  gConnectTimeout = kDefaultConnectTimeout;
  gStallTimeout = kDefaultStallTimeout;
  gDownloadSettingsError.clear();
  gMaxRecordBytes = kDefaultMaxRecordBytes;
  try {
    TIniFile ini(GetConfigIniPath());
    gDefaultFieldType = ini.ReadString("DBImport", "DefaultFieldType", "");
    gNotCreateEmptyExportFile = ini.ReadBool("DBExport", "NotCreateEmptyExportFile", false);
    // A negative BusyTimeout is raised to 0.
    gBusyTimeout = std::max(0, ini.ReadInteger("DBImport", "BusyTimeout", 5000));
    gMaxRecordBytes = ReadByteCount(ini, "Import", "MaxRecordBytes", kDefaultMaxRecordBytes);
    // An invalid timeout only records its message, and the values read before it stay. If
    // ConnectTimeout fails, StallTimeout is not read and keeps its default.
    try {
      gConnectTimeout = ReadCheckedInteger(ini, "Download", "ConnectTimeout", kDefaultConnectTimeout, 1, kMaxTimeout);
      gStallTimeout = ReadCheckedInteger(ini, "Download", "StallTimeout", kDefaultStallTimeout, 1, kMaxTimeout);
    } catch (const EInvalidValue& e) {
      gDownloadSettingsError = e.what();
    }
  } catch (const EError&) {
    // No per-user folder: defaults.
  }
  // This is read even when config.ini could not be opened. A missing value comes back as "", which
  // gives false, so the launch is shown.
  gShowLaunch = !TextToBool(ReadRegString(kRegistryRoot, "NotShowLaunch"));
}

const std::string& TSettings::DefaultFieldType() { return gDefaultFieldType; }

void TSettings::SetDefaultFieldType(const std::string& value) {
  // The value is stored before the file is opened, so if writing throws, the in-memory setting
  // already holds the new value.
  gDefaultFieldType = value;
  TIniFile ini(GetConfigIniPath());
  ini.WriteString("DBImport", "DefaultFieldType", value);
}

bool TSettings::NotCreateEmptyExportFile() { return gNotCreateEmptyExportFile; }

int TSettings::BusyTimeout() { return gBusyTimeout; }
std::int64_t TSettings::MaxRecordBytes() { return gMaxRecordBytes; }
// A negative value is stored as 0.
void TSettings::SetMaxRecordBytes(std::int64_t value) { gMaxRecordBytes = value < 0 ? 0 : value; }
int TSettings::DownloadConnectTimeout() { return gConnectTimeout; }
int TSettings::DownloadStallTimeout() { return gStallTimeout; }
const std::string& TSettings::DownloadSettingsError() { return gDownloadSettingsError; }

bool TSettings::ShowLaunch() { return gShowLaunch; }

void TSettings::SetShowLaunch(bool value) {
  gShowLaunch = value;
  // The stored flag is inverted: showing writes "0" and hiding writes "-1", which TextToBool reads
  // back as true.
  WriteRegString(kRegistryRoot, "NotShowLaunch", value ? "0" : "-1");
}
