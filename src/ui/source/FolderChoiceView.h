#pragma once
// The folder page's view: folder, filter and recursion (any change drops
// the last scan and points at "Preview"), the file-name column and move
// switches with their enabling rules, and the scan's count and first file.
#include <functional>
#include <string>

#include "ui/wizard/DataConvertView.h"

class QTimer;
class TFolderChoiceUIPackage;

class TFolderChoiceView : public TDataConvertView {
  Q_OBJECT
 public:
  static constexpr int kHintMs = 5000;

  TFolderChoiceView(TPrompts& prompts, TFolderChoiceUIPackage* package);

  // Set by the controller: rescans and shows the result.
  std::function<void()> OnPreview;

  std::string DataFolder() const;
  void SetDataFolder(const std::string& folder);
  std::string Filter() const;
  void SetFilter(const std::string& filter);
  bool Recursive() const;
  void SetRecursive(bool on);
  bool FileNameAsColumn() const;
  void SetFileNameAsColumn(bool on);
  bool WithoutFileExt() const;
  void SetWithoutFileExt(bool on);
  bool MoveFiles() const;
  void SetMoveFiles(bool on);
  std::string MoveToFolder() const;
  void SetMoveToFolder(const std::string& folder);

  bool Scanned() const { return FScanned; }
  void ShowScan(int count, const std::string& firstFile);
  void ClearScan();
  bool Validate() override;
  TFolderChoiceUIPackage* Package() const { return FPackage; }

 private:
  void ScanSettingChanged(QObject* sender);
  void UpdateEnabling();

  TFolderChoiceUIPackage* FPackage;
  QTimer* FHintTimer;
  bool FScanned = false;
};
