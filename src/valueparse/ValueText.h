#pragma once
// Small text helpers of the value parsers; ASCII case rules, no allocation.
#include <cstddef>
#include <string>
#include <string_view>

namespace valuetext {

inline bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Blanks and control characters at both ends.
inline std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

inline void TrimInPlace(std::string& s) {
  std::string_view t = Trim(s);
  if (t.size() == s.size()) return;
  std::size_t b = static_cast<std::size_t>(t.data() - s.data());
  s.erase(b + t.size());
  s.erase(0, b);
}

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

inline bool ContainsText(std::string_view text, std::string_view sub) {
  if (sub.empty()) return true;
  for (std::size_t i = 0; i + sub.size() <= text.size(); ++i)
    if (SameText(text.substr(i, sub.size()), sub)) return true;
  return false;
}

inline std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Lower(c);
  return r;
}

// Replaces the first occurrence of what (case-sensitive); false when absent.
inline bool ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
  if (what.empty()) return false;
  std::size_t p = s.find(what);
  if (p == std::string::npos) return false;
  s.replace(p, what.size(), with);
  return true;
}

inline std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace valuetext
