/*
 * Stores registry-style keys and values in an INI file in the app data folder: a key path is a
 * section, a value name is a key, and a subkey is a section whose name extends the path with a
 * backslash. Every call opens its own TRegistryFile and swallows EError, so a failure gives an
 * empty or false result. MRU lists are stored as values named "1" upward.
 */
#include "infra/Registry.h"

#include <algorithm>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/StrUtil.h"

namespace {

// Registry values have no practical length limit.
class TRegistryFile : public TIniFile {
 public:
  TRegistryFile() : TIniFile(GetRegistryFilePath()) {}
  // The largest size_t, so no value is cut; Read gives the untruncated text from ReadRaw.
  std::size_t MaxValueLength() const override { return static_cast<std::size_t>(-1); }
  bool Read(std::string_view key, std::string_view name, std::string& value) { return ReadRaw(key, name, value); }
};

bool IsBelow(std::string_view section, std::string_view keyPath) {
  // For keyPath "A\B", the section "a\b\C" is below it, while "A\BC" and "A\B\" are not; the path
  // compares without regard to case.
  return section.size() > keyPath.size() + 1 && section[keyPath.size()] == '\\' &&
         SameText(section.substr(0, keyPath.size()), keyPath);
}

}  // namespace

std::string GetRegistryFilePath() { return JoinPath(GetAppDataFolder(), "registry.ini"); }

void WriteRegString(const std::string& keyPath, const std::string& name, const std::string& value) {
  try {
    TRegistryFile reg;
    reg.WriteString(keyPath, name, value);
  } catch (const EError&) {
    // A key that cannot be opened takes no writes.
  }
}

std::string ReadRegString(const std::string& keyPath, const std::string& name) {
  try {
    TRegistryFile reg;
    std::string value;
    if (reg.Read(keyPath, name, value)) return value;
    // A missing value is created empty, so it exists on the next read; the result is empty either
    // way.
    reg.WriteString(keyPath, name, "");
  } catch (const EError&) {
  }
  return {};
}

bool ReadRegValue(const std::string& keyPath, const std::string& name, std::string& value) {
  try {
    TRegistryFile reg;
    return reg.Read(keyPath, name, value);
  } catch (const EError&) {
    return false;
  }
}

bool RegValueExists(const std::string& keyPath, const std::string& name) {
  std::string ignored;
  return ReadRegValue(keyPath, name, ignored);
}

void DeleteRegKey(const std::string& keyPath) {
  try {
    TRegistryFile reg;
    for (const auto& s : reg.ReadSections())
      if (SameText(s, keyPath) || IsBelow(s, keyPath)) reg.EraseSection(s);
  } catch (const EError&) {
  }
}

std::vector<std::string> GetRegSubKeyNames(const std::string& keyPath) {
  std::vector<std::string> names;
  try {
    TRegistryFile reg;
    for (const auto& s : reg.ReadSections()) {
      if (!IsBelow(s, keyPath)) continue;
      std::string child = s.substr(keyPath.size() + 1);
      // Only the first name after the path counts: "A\B\C" under "A" gives "B", listed once
      // whatever its case.
      child = child.substr(0, child.find('\\'));
      // A doubled backslash right after the path leaves an empty name, which is skipped.
      if (child.empty()) continue;
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, child); }))
        names.push_back(child);
    }
  } catch (const EError&) {
  }
  return names;
}

std::vector<std::string> ReadMruList(const std::string& keyPath) {
  std::vector<std::string> items;
  try {
    TRegistryFile reg;
    for (int i = 1; i <= kMruMaxItems; ++i) {
      std::string item;
      // Reading stops at the first missing number; an empty value is skipped but does not stop it.
      if (!reg.Read(keyPath, std::to_string(i), item)) break;
      if (!item.empty()) items.push_back(item);
    }
  } catch (const EError&) {
  }
  return items;
}

namespace {
void WriteMruList(const std::string& keyPath, const std::vector<std::string>& items) {
  try {
    TRegistryFile reg;
    // Erased first so that numbers beyond the new list do not linger; an empty list still leaves
    // the section header.
    reg.EraseSection(keyPath);
    TIniFile::TValues values;
    for (std::size_t i = 0; i < items.size() && i < static_cast<std::size_t>(kMruMaxItems); ++i)
      values.emplace_back(std::to_string(i + 1), items[i]);
    if (values.empty())
      reg.EnsureSection(keyPath);
    else
      reg.WriteSectionValues(keyPath, values);
  } catch (const EError&) {
  }
}
}  // namespace

void AddToMruList(const std::string& keyPath, const std::string& item) {
  if (item.empty()) return;
  std::vector<std::string> items = ReadMruList(keyPath);
  // Removes exact, case-sensitive copies before putting the item first, so it moves to the top
  // instead of appearing twice.
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  items.insert(items.begin(), item);
  if (items.size() > static_cast<std::size_t>(kMruMaxItems)) items.resize(kMruMaxItems);
  WriteMruList(keyPath, items);
}

void RemoveFromMruList(const std::string& keyPath, const std::string& item) {
  std::vector<std::string> items = ReadMruList(keyPath);
  const auto size = items.size();
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  // The file is rewritten only when something was removed.
  if (items.size() != size) WriteMruList(keyPath, items);
}
