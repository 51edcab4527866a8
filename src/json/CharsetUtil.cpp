/*
 * Works out a text file's encoding from its first bytes and turns UTF-8, UTF-16 and system code
 * page text into UTF-8. The file-name functions read a short head, inflating a compressed file
 * first, and pass it to the head functions, so both routes give the same answer. NextUtf8 and
 * IsValidUtf8 apply the same well-formedness rules: one builds the code point, the other only
 * checks bytes. AppendAnsiAsUtf8 and DecodeDocumentText use IsValidUtf8 for the fast path and
 * NextUtf8 to replace bad bytes.
 */
#include "json/CharsetUtil.h"

#include <bit>
#include <fstream>

#include "infra/CodePage.h"
#include "json/CompressedInput.h"

namespace {

// Returns at most n bytes, fewer when the file is shorter, and empty when a plain file cannot be
// opened. For a compressed file it returns the first original bytes, not the compressed header.
std::string ReadHead(const std::string& fileName, std::size_t n) {
  if (IsCompressedFile(fileName)) return ReadOriginalHead(fileName, n);
  std::ifstream in(fileName, std::ios::binary);
  std::string buf(n, '\0');
  if (!in) return {};
  in.read(buf.data(), static_cast<std::streamsize>(n));
  buf.resize(static_cast<std::size_t>(in.gcount()));
  return buf;
}

}  // namespace

std::string ReadBom(const std::string& fileName) { return BomOfHead(ReadHead(fileName, 3)); }

std::string BomOfHead(std::string_view head) {
  // A mark needs at least two bytes; with exactly two only the UTF-16 marks can match, since the
  // UTF-8 mark takes three.
  if (head.size() < 2) return {};
  const auto* u = reinterpret_cast<const unsigned char*>(head.data());
  if (head.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) return std::string(head.substr(0, 3));
  if ((u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE)) return std::string(head.substr(0, 2));
  return {};
}

// Anything else, empty included, counts as Ansi.
std::string BomToEncodingName(std::string_view bom) {
  if (bom == "\xEF\xBB\xBF") return kEncodingUtf8;
  if (bom == "\xFF\xFE") return kEncodingUnicode;
  if (bom == "\xFE\xFF") return kEncodingUnicodeBE;
  return kEncodingAnsi;
}

std::string GuessEncodingName(const std::string& fileName) { return GuessEncodingOfHead(ReadHead(fileName, 4)); }

std::string GuessEncodingOfHead(std::string_view head) {
  // UTF-16 text that starts with ASCII has a zero in each unit's high byte. Zeros at offsets 0 and
  // 2 (00 7B 00 0A) mean big endian, and zeros at 1 and 3 mean little endian. With fewer than four
  // bytes, or no such pattern, the answer is UTF-8.
  if (head.size() >= 4) {
    if (head[0] == 0 && head[2] == 0) return kEncodingUnicodeBE;
    if (head[1] == 0 && head[3] == 0) return kEncodingUnicode;
  }
  return kEncodingUtf8;
}

std::string GetFileEncodingName(const std::string& fileName) { return FileEncodingNameOfHead(ReadHead(fileName, 4)); }

std::string FileEncodingNameOfHead(std::string_view head) {
  // A mark wins over the zero-byte guess.
  const std::string bom = BomOfHead(head);
  if (!bom.empty()) return BomToEncodingName(bom);
  return GuessEncodingOfHead(head);
}

bool NextUtf8(const char*& p, const char* end, std::uint32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(*p);
  if (c < 0x80) {
    cp = c;
    ++p;
    return true;
  }
  int len;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    return false;
  }
  // If fewer bytes remain than the lead byte announces (E2 82 at the end of the buffer), it fails
  // without moving p.
  if (end - p < len) return false;
  for (int i = 1; i < len; ++i) {
    const unsigned char cc = static_cast<unsigned char>(p[i]);
    if ((cc & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, values beyond Unicode and surrogates are not UTF-8.
  static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Worked: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least kMin[2] = 0x80 and passes; C0
  // 80 gives 0, an overlong NUL, and fails.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  p += len;
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // ASCII eight bytes at a time, jumping straight to the first byte that is not.
    if (std::endian::native == std::endian::little && end - p >= 8) {
      std::uint64_t w;
      __builtin_memcpy(&w, p, 8);
      const std::uint64_t high = w & 0x8080808080808080ULL;
      if (!high) {
        p += 8;
        continue;
      }
      // In a little-endian load the first byte in memory is the lowest, so trailing zero bits
      // divided by eight give its index: a high bit at bit 31 gives 31 >> 3 = 3, the fourth byte.
      p += __builtin_ctzll(high) >> 3;
    } else if (*p < 0x80) {
      ++p;
      continue;
    }
    // The same rules as NextUtf8: no overlong forms, surrogates or values
    // beyond Unicode, checked on the bytes without building the value.
    const unsigned c = *p;
    // Bytes below C2 are continuation bytes, which cannot start a sequence, or C0/C1, which could
    // only start overlong two-byte forms.
    if (c < 0xC2) return false;
    if (c < 0xE0) {
      if (end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
      p += 2;
      continue;
    }
    if (c < 0xF0) {
      if (end - p < 3) return false;
      const unsigned c1 = p[1];
      // After E0 the second byte must be at least A0 (otherwise overlong); after ED it must be at
      // most 9F (otherwise a surrogate).
      if (c1 < (c == 0xE0 ? 0xA0u : 0x80u) || c1 > (c == 0xED ? 0x9Fu : 0xBFu) || (p[2] & 0xC0) != 0x80) return false;
      p += 3;
      continue;
    }
    if (c > 0xF4 || end - p < 4) return false;
    const unsigned c1 = p[1];
    // After F0 the second byte must be at least 90 (otherwise overlong); after F4 it must be at
    // most 8F (otherwise above U+10FFFF).
    if (c1 < (c == 0xF0 ? 0x90u : 0x80u) || c1 > (c == 0xF4 ? 0x8Fu : 0xBFu) || (p[2] & 0xC0) != 0x80 ||
        (p[3] & 0xC0) != 0x80)
      return false;
    p += 4;
  }
  return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendDecodedUtf16(std::string& out, std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.reserve(out.size() + n);
  auto unit = [&](std::size_t i) -> std::uint32_t {
    return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
  };
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    std::uint32_t cu = unit(i);
    if (cu < 0x80) {
      out.push_back(static_cast<char>(cu));
      continue;
    }
    if (cu >= 0xD800 && cu <= 0xDBFF) {
      // A high surrogate pairs only with a whole next unit in DC00..DFFF; i + 3 < n makes sure
      // both of its bytes exist. Worked: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const std::uint32_t lo = i + 3 < n ? unit(i + 2) : 0;
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        cu = 0x10000 + ((cu - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      } else {
        cu = 0xFFFD;
      }
    } else if (cu >= 0xDC00 && cu <= 0xDFFF) {
      cu = 0xFFFD;
    }
    AppendUtf8(out, cu);
  }
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  AppendDecodedUtf16(out, bytes, bigEndian);
  return out;
}

void AppendAnsiAsUtf8(std::string& out, std::string_view bytes) {
  // With a code page other than UTF-8, the whole conversion goes to AnsiToUtf8.
  if (!SystemCodePageIsUtf8()) {
    out += AnsiToUtf8(bytes);
    return;
  }
  if (IsValidUtf8(bytes)) {
    out.append(bytes);
    return;
  }
  // As the platform's UTF-8 decoder does: text stays valid UTF-8.
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  // Each byte that does not start a well-formed sequence becomes EF BF BD (U+FFFD), and decoding
  // goes on at the next byte: 61 FF 62 gives a, U+FFFD, b.
  while (p < end) {
    const char* start = p;
    std::uint32_t cp;
    if (NextUtf8(p, end, cp)) {
      out.append(start, p);
    } else {
      out += "\xEF\xBF\xBD";
      ++p;
    }
  }
}

bool DocumentIsUtf8(std::string_view bytes, std::size_t& skip) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  skip = 0;
  // A UTF-16 mark rules out UTF-8 at once. A UTF-8 mark is skipped before checking, and skip stays
  // 3 even when the rest fails, so callers drop the mark either way.
  if (bytes.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) return false;
  if (bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) skip = 3;
  return IsValidUtf8(bytes.substr(skip));
}

std::string DecodeDocumentText(std::string_view bytes) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  // The mark picks the byte order; FE FF is big endian.
  if (bytes.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF)))
    return DecodeUtf16(bytes.substr(2), u[0] == 0xFE);
  std::size_t skip = 0;
  if (DocumentIsUtf8(bytes, skip)) return std::string(bytes.substr(skip));
  // Not valid UTF-8: the bytes after any UTF-8 mark go through the system code page.
  std::string text;
  AppendAnsiAsUtf8(text, bytes.substr(skip));
  return text;
}
