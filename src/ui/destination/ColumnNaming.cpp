/*
 * Appends a three-digit counter to a used name until the name is new, keeping room for the counter
 * under the length limit.
 */
#include "ui/destination/ColumnNaming.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "infra/StrUtil.h"

namespace {
bool Used(const std::vector<std::string>& used, std::string_view name) {
  return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return SameText(u, name); });
}

// The counter after the first keep characters: n + 1 for a rest "_<n>", else 1.
int NextCounter(std::string_view name, std::size_t keep) {
  if (Utf8Length(name) <= keep) return 1;
  std::string_view rest = name.substr(Utf8Left(name, keep).size());
  // Only an underscore followed by one to nine digits counts as a counter.
  if (rest.size() < 2 || rest[0] != '_' || rest.size() > 10) return 1;
  int n = 0;
  for (char c : rest.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 1;
    n = n * 10 + (c - '0');
  }
  return n + 1;
}
}  // namespace

std::string UniqueColumnName(std::string name, const std::vector<std::string>& used, int limit) {
  // Four characters stay free for the counter. With limit 10, keep is 6, so a used "abcdefgh"
  // becomes "abcdef_001" and a used "abcdef_001" becomes "abcdef_002".
  const std::size_t keep = static_cast<std::size_t>(std::max(1, limit - 4));
  while (Used(used, name)) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "_%03d", NextCounter(name, keep));
    name = std::string(Utf8Left(name, keep)) + counter;
  }
  return name;
}
