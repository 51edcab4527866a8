#pragma once
#include <cstdint>
#include <string>

// Per-user settings read once at start-up from config.ini and the registry store.
class TSettings {
 public:
  static void Load();
  static const std::string& DefaultFieldType();
  // Stores the value and writes config.ini [DBImport] DefaultFieldType.
  static void SetDefaultFieldType(const std::string& value);
  static bool NotCreateEmptyExportFile();
  // Milliseconds a database statement waits for another process's lock
  // ([DBImport] BusyTimeout, default 5000).
  static int BusyTimeout();
  // config.ini [Download] ConnectTimeout and StallTimeout, in seconds
  // (defaults 30 and 60). An invalid value keeps the default and leaves its
  // message in DownloadSettingsError, which refuses every download.
  static int DownloadConnectTimeout();
  static int DownloadStallTimeout();
  static const std::string& DownloadSettingsError();
  // config.ini [Import] MaxRecordBytes: the longest record (a line, an
  // object, an array element) a source may hand out; longer ones are
  // rejected. Default 256 MiB, 0 for no limit. Set for tests.
  static std::int64_t MaxRecordBytes();
  static void SetMaxRecordBytes(std::int64_t value);
  static constexpr std::int64_t kDefaultMaxRecordBytes = std::int64_t(256) << 20;
  static bool ShowLaunch();
  // Stores the value and writes NotShowLaunch ("-1" / "0").
  static void SetShowLaunch(bool value);
};
