#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// ASCII case folding, as used for names, keys and keywords. Inline where
// the value parsers call them per value.
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
bool ContainsText(std::string_view text, std::string_view sub);  // case-insensitive, allocates nothing
// Blanks and control characters at both ends.
inline std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}
std::vector<std::string> SplitString(std::string_view s, char sep);

// UTF-8 counted in code points.
std::size_t Utf8Length(std::string_view s);
std::string_view Utf8Left(std::string_view s, std::size_t count);
std::string_view Utf8Right(std::string_view s, std::size_t count);
