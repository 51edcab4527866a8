#pragma once
// Byte scans shared by the document parser and the streamed scanner.
#include <bit>
#include <cstdint>
#include <cstring>

namespace json_scan {

// The first quote or backslash from p on, or end. Eight bytes at a time
// with the zero-byte test on both patterns: its lowest flagged byte is
// always a true match.
inline const char* FindQuoteOrBackslash(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      const std::uint64_t q = w ^ (kOnes * '"');
      const std::uint64_t b = w ^ (kOnes * '\\');
      const std::uint64_t hits = (((q - kOnes) & ~q) | ((b - kOnes) & ~b)) & kHighs;
      if (hits) return p + (__builtin_ctzll(hits) >> 3);
      p += 8;
    }
  }
  while (p < end && *p != '"' && *p != '\\') ++p;
  return p;
}

inline bool IsNumberChar(int c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace json_scan
