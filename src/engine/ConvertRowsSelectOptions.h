#pragma once
// Which rows are loaded: all, or LoadRows rows after SkipRows when
// LoadRowsType is "part" (any case).
#include <string>

#include "engine/DataConvertModel.h"

class TConvertRowsSelectOptions : public TDataConvertModel {
 public:
  std::string LoadRowsType;
  int LoadRows = 0;
  int SkipRows = 0;

  bool IsPart() const;
  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
};
