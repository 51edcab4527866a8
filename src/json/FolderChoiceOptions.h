#pragma once
// The files of a folder as the items of an N-to-1 source set: the persisted
// folder settings, the scan, and the mapping between positions, names
// relative to the folder and full paths.
#include <string>
#include <vector>

#include "engine/SourceSetChoiceOptions.h"
#include "json/FolderScanner.h"

class TFolderChoiceOptions : public TSourceSetChoiceOptions {
 public:
  std::string DataFolder;  // without a trailing "/"
  std::string Filter = "*.json";
  bool Recursive = false;
  bool FileNameAsColumn = false;
  bool WithoutFileExt = false;
  bool MoveFiles = false;
  std::string MoveToFolder;

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  // Ends with a Refresh.
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  // Rescans when folder, filter or recursion changed since the last scan.
  void AfterLoad() override;
  std::string Describe() const override;

  void Refresh();
  // Scans report to and are cancelled through work.
  void SetWorkControl(const TWorkControl& work) { FScanner.Work = work; }
  std::string ToRelativeName(const std::string& path) const;
  std::string ToFullName(const std::string& name) const;
  std::string GetFirstItem() const override { return FScanner.FirstFile; }
  int GetItemCount() const { return FScanner.FileCount; }
  const std::vector<std::string>& GetItemNames() const { return FItemNames; }
  const std::vector<std::string>& Files() const { return FScanner.Files; }
  const std::string& GetFolder() const { return DataFolder; }
  int IndexOfItem(const std::string& name) const;
  // Gives the file at position index to the source (with the file-name column switches
  // when it is a file source).
  void ConfigItemSource(TSourceOptions& source, int index);
  // Moves each converted file into MoveToFolder when MoveFiles is on; a file whose
  // target exists stays where it is.
  void AfterConvert(const std::vector<std::string>& converted);

  // The source-set choice contract.
  int ItemCount() const override { return GetItemCount(); }
  // The full path of item i.
  std::string GetItemName(int i) override;
  void SelectItem(int i, TSourceOptions& source) override { ConfigItemSource(source, i); }
  std::string GetDescription() const override;
  // The relative name without its extension.
  std::string ItemDisplayName(const std::string& name) override;
  void AfterConvertAll(const std::vector<std::string>& succeeded) override { AfterConvert(succeeded); }

 private:
  std::string ScanKey() const;

  TFolderScanner FScanner;
  std::vector<std::string> FItemNames;
  std::string FScannedKey;
  bool FScanned = false;
};
