#pragma once
// Small text helpers of the value parsers; ASCII case rules, no allocation.
// The shared ones are infra's.
#include <cstddef>
#include <string>
#include <string_view>

#include "infra/StrUtil.h"

namespace valuetext {

using ::ContainsText;
using ::LowerCase;
using ::SameText;
using ::Trim;
inline char Upper(char c) { return AsciiUpper(c); }
inline char Lower(char c) { return AsciiLower(c); }

inline void TrimInPlace(std::string& s) {
  std::string_view t = Trim(s);
  if (t.size() == s.size()) return;
  std::size_t b = static_cast<std::size_t>(t.data() - s.data());
  s.erase(b + t.size());
  s.erase(0, b);
}

// Replaces the first occurrence of what (case-sensitive); false when absent.
inline bool ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
  if (what.empty()) return false;
  std::size_t p = s.find(what);
  if (p == std::string::npos) return false;
  s.replace(p, what.size(), with);
  return true;
}

inline std::size_t CodePoints(std::string_view s) { return Utf8Length(s); }

}  // namespace valuetext
