/*
 * Saves and loads a session section's error limit and log file, compares two such objects field by
 * field, and appends both values to the base description.
 */
#include "engine/ConvertMiscOptions.h"

#include "infra/IniFile.h"
#include "infra/IniValue.h"

void TConvertMiscOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  ini.WriteInteger(section, "ErrorsToAllow", ErrorsToAllow);
  ini.WriteString(section, "LogFile", LogFile);
}

void TConvertMiscOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  // 0 is "no limit"; a negative count would silently mean the same.
  ErrorsToAllow = ReadCheckedInteger(ini, section, "ErrorsToAllow", 50, 0);
  // A missing LogFile key gives an empty log file name.
  LogFile = ini.ReadString(section, "LogFile", "");
}

bool TConvertMiscOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TConvertMiscOptions*>(&other);
  return o && ErrorsToAllow == o->ErrorsToAllow && LogFile == o->LogFile;
}

std::string TConvertMiscOptions::Describe() const {
  // Example: the base text, then a CRLF and "ErrorsToAllow: 50, LogFile: " when no log file is
  // set.
  return TDataConvertModel::Describe() + "\r\nErrorsToAllow: " + std::to_string(ErrorsToAllow) +
         ", LogFile: " + LogFile;
}
