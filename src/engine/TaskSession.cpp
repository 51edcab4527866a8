#include "engine/TaskSession.h"

#include "infra/Registry.h"

void TTaskSession::ApplySetting(const TSessionFileSetting& setting) {
  Filter = setting.Filter;
  DefaultExt = setting.DefaultExt;
  SectionName = setting.SectionName;
  FRecentListKey = std::string(kRegistryRoot) + "\\" + setting.RecentListSubKey;
}

std::vector<std::string> TTaskSession::RecentFiles() const {
  if (FRecentListKey.empty()) return {};
  return ReadMruList(FRecentListKey);
}

void TTaskSession::AddToRecentFiles(const std::string& path) {
  if (!FRecentListKey.empty()) AddToMruList(FRecentListKey, path);
}

std::string TTaskSession::EffectiveSection() const {
  return SectionName.empty() ? std::string("Convert") : SectionName;
}
