#pragma once
// A destination set of one item: everything passes through to the destination.
#include "engine/DestSetOptions.h"

class T1ItemDestSetOptions : public TDestSetOptions {
 public:
  using TDestSetOptions::TDestSetOptions;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  void AfterLoad() override;
};
