#pragma once
// A source that is one file, optionally fetched from a URL first.
#include <string>
#include <string_view>

#include "engine/SourceOptions.h"

class TFileSourceOptions : public TSourceOptions {
 public:
  std::string SourceFile;
  std::string SourceUrl;
  bool AddFileNameColumn = false;
  bool FileNameWithoutExt = false;

  // Keys "SourceFile" (or the older "DataFile") and "SourceUrl". Loading downloads
  // the URL when the program runs without its window or the file is missing.
  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
  // Points the reader at the file before reading the sample.
  void LoadColumns() override;
  void ConfigDataReader() override;
  void CheckSelection() override {}
  void RefreshTableStruct() override;

  std::string GetSourceFile() const { return SourceFile; }
  void SetSourceFile(const std::string& path);
  std::string GetSourceName() const override;
  std::string GetItemName() const override;
  void SetSourceName(const std::string& name) override { SetSourceFile(name); }
  // "url" (any case) sets SourceUrl.
  virtual void SetSourceParam(std::string_view name, const std::string& value);
  // "url" gives SourceUrl, "datafile" SourceFile, other names nothing.
  virtual std::string GetSourceParam(std::string_view name) const;

  // Fetches SourceUrl into SourceFile; raises "Download exception: " + the reason.
  void Download();
};
