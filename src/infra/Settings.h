#pragma once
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
  static bool ShowLaunch();
  // Stores the value and writes NotShowLaunch ("-1" / "0").
  static void SetShowLaunch(bool value);
};
