#pragma once
// Member names compared without regard to ASCII case, as the readers match
// a record's members against the names they have met before.
#include <cstdint>
#include <string>
#include <string_view>

inline char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline std::uint32_t FoldHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(FoldCase(c))) * 16777619u;
  return h;
}

// lower: a name already folded.
inline bool EqualsLower(const std::string& lower, std::string_view name) {
  if (lower.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (lower[i] != FoldCase(name[i])) return false;
  return true;
}
