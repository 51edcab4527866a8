/*
 * Gives a file-backed session its dialog filter, default extension, section name and recent-file
 * registry key from a TSessionFileSetting. The recent-list calls do nothing until ApplySetting has
 * built that key.
 */
#include "engine/TaskSession.h"

#include <filesystem>

#include "infra/Registry.h"

void TTaskSession::ApplySetting(const TSessionFileSetting& setting) {
  Filter = setting.Filter;
  DefaultExt = setting.DefaultExt;
  SectionName = setting.SectionName;
  // The key is never empty once this runs, even with an empty subkey, so any ApplySetting turns
  // the recent list on.
  FRecentListKey = std::string(kRegistryRoot) + "\\" + setting.RecentListSubKey;
}

std::vector<std::string> TTaskSession::RecentFiles() const {
  if (FRecentListKey.empty()) return {};
  return ReadMruList(FRecentListKey);
}

void TTaskSession::AddToRecentFiles(const std::string& path) {
  if (FRecentListKey.empty() || path.empty()) return;
  // The list is opened from other folders: a relative path would not lead back.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // When absolute() fails the path is stored as given; otherwise ".." and "." are removed
  // lexically, e.g. "a/../b.cfg" run from /home/u is stored as "/home/u/b.cfg".
  AddToMruList(FRecentListKey, ec ? path : absolute.lexically_normal().string());
}

std::string TTaskSession::EffectiveSection() const {
  return SectionName.empty() ? std::string("Convert") : SectionName;
}
