#pragma once
// A session that lives in a file, with its recent-file list.
#include <memory>
#include <string>
#include <vector>

#include "engine/SessionFileSetting.h"
#include "infra/Object.h"

class TTaskSession : public TObject {
 public:
  std::string Filter;
  std::string DefaultExt;
  std::string SectionName;
  std::string FilePath;

  virtual void SaveToFile(const std::string& path) = 0;
  virtual void LoadFromFile(const std::string& path) = 0;
  virtual bool Equals(const TTaskSession& other) const = 0;
  virtual void SaveOptions(const std::string& path) = 0;
  virtual bool IsEmpty() = 0;
  virtual std::unique_ptr<TTaskSession> Clone() const = 0;
  virtual std::string Describe() const = 0;

  void ApplySetting(const TSessionFileSetting& setting);
  // Registry key of the recent-file list ("" before ApplySetting).
  const std::string& RecentListKey() const { return FRecentListKey; }
  std::vector<std::string> RecentFiles() const;
  void AddToRecentFiles(const std::string& path);
  // "Convert" when no section is configured.
  std::string EffectiveSection() const;

 private:
  std::string FRecentListKey;
};
