#pragma once
// A JSON file source: the file options plus the four settings that steer the
// JSON reader (data item, sub-level, record-on path, array data mode).
#include <string>
#include <string_view>

#include "json/FileSourceOptions.h"

class TJsonReader;

class TJsonSourceOptions : public TFileSourceOptions {
 public:
  std::string DataItem;
  int Sublevel = 1;
  std::string RecordOn;
  std::string ArrayDataMode = "Use First Item";

  // Keys "DataItem", "Sublevel", "RecordOn", "ArrayDataMode".
  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
  void CreateDataReader() override;
  void ConfigDataReader() override;

  void SetDataItem(const std::string& path);
  TJsonReader* JsonReader();
};

// "{}|orders^0" -> "order", "{}|Categories^0" -> "category", "{}|data" -> "data".
std::string DeriveItemName(std::string_view dataItem);
