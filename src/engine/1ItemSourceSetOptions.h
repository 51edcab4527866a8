#pragma once
// A source set of exactly one item: everything passes through to the source.
#include "engine/SourceSetOptions.h"

class T1ItemSourceSetOptions : public TSourceSetOptions {
 public:
  using TSourceSetOptions::TSourceSetOptions;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  void AfterLoad() override;
  void SelectItem(int) override {}
  int ItemCount() const override { return 1; }
  std::string GetItemName(int) override;
};
