#pragma once
// Error limit and conversion log file of a session.
#include <string>

#include "engine/DataConvertModel.h"

class TConvertMiscOptions : public TDataConvertModel {
 public:
  int ErrorsToAllow = 50;  // 0 or less: no limit
  std::string LogFile;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
};
