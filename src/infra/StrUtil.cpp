/*
 * Provides ASCII-only case folding and case-insensitive search, splitting on one separator, and
 * UTF-8 slicing. The UTF-8 functions count code points as the bytes that are not continuation
 * bytes, and they do not check that the text is valid.
 */
#include "infra/StrUtil.h"

namespace {
// A continuation byte has the form 10xxxxxx; for example, 0xA9 & 0xC0 is 0x80.
inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool ContainsText(std::string_view text, std::string_view sub) {
  // Every window of sub's length is compared, so the cost is text size times sub size.
  if (sub.empty()) return true;
  for (std::size_t i = 0; i + sub.size() <= text.size(); ++i)
    if (SameText(text.substr(i, sub.size()), sub)) return true;
  return false;
}

// Examples: "a,,b" gives {"a", "", "b"}; "" gives {""}; "a," gives {"a", ""}.
std::vector<std::string> SplitString(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      parts.emplace_back(s.substr(start));
      return parts;
    }
    parts.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Cuts before the lead byte of code point number count. For example, "héllo" with count 2 gives
// "hé", and a count of at least the length gives all of s.
std::string_view Utf8Left(std::string_view s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    if (seen == count) return s.substr(0, i);
    ++seen;
  }
  return s;
}

// Scans from the end, and cuts at the lead byte that follows count code points. For example,
// "héllo" with count 2 gives "lo", and count 0 gives an empty view.
std::string_view Utf8Right(std::string_view s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = s.size(); i > 0; --i) {
    if (IsContinuation(s[i - 1])) continue;
    if (seen == count) return s.substr(i);
    ++seen;
  }
  return s;
}
