/*
 * Maps logon names to registry subkeys under the kind's key, lists the recent names and keeps the
 * last used one in "LastServer". The load and save methods do nothing here and are overridden by
 * the kinds.
 */
#include "sqlite/LogonOption.h"

#include "infra/IniFile.h"
#include "infra/Registry.h"

namespace {
std::string ReplacedAll(std::string s, std::string_view from, std::string_view to) {
  // Scanning resumes after the inserted text, so a replacement is never matched again.
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}
}  // namespace

std::string TLogonOption::GetRegistryItemKey(const std::string& name) const {
  return GetRegistryKey() + "\\" + ReplacedAll(name, "\\", "//");
}

std::vector<std::string> TLogonOption::GetRecentNames() const {
  std::vector<std::string> names;
  for (std::string n : GetRegSubKeyNames(GetRegistryKey())) {
    // "LastTime" is not a logon name; the other subkeys have both encodings turned back into
    // backslashes.
    if (n == "LastTime") continue;
    n = ReplacedAll(n, "_$slash$_", "\\");
    names.push_back(ReplacedAll(n, "//", "\\"));
  }
  return names;
}

std::string TLogonOption::GetLastName() const {
  std::string value;
  ReadRegValue(GetRegistryKey(), "LastServer", value);
  return value;
}

void TLogonOption::SetLastName(const std::string& name) const { WriteRegString(GetRegistryKey(), "LastServer", name); }

// These do nothing unless a kind overrides them.
void TLogonOption::LoadFromRegistry(const std::string&) {}
void TLogonOption::SaveToRegistry(const std::string&) {}
void TLogonOption::LoadFromIni(const std::string&, const std::string&) {}
void TLogonOption::SaveToIni(const std::string&, const std::string&) {}
