/*
 * Picks the code page used for "ANSI" text and converts between it and UTF-8 through iconv. The
 * choice is cached in gCodePage under gLock. The first SystemCodePageName call takes config.ini's
 * [Platform] AnsiCodePage when set, else the locale's codeset; ResetSystemCodePage empties the
 * cache so the next call looks again. AnsiToUtf8 and Utf8ToAnsi skip iconv when the code page is
 * UTF-8, and Utf8ToAnsi also skips it for pure ASCII text.
 */
#include "infra/CodePage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/StrUtil.h"

namespace {

std::mutex gLock;
std::string gCodePage;  // empty until first asked

// Reads [Platform] AnsiCodePage from config.ini without going through the
// INI class, which itself needs the code page to decode the file.
std::string ConfiguredCodePage() {
  // Only looks: reading a setting must not create the per-user folder.
  std::ifstream in(GetUserConfigFolder() + "/Ferrolune/config.ini", std::ios::binary);
  if (!in) return {};
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    std::string_view l = Trim(line);
    if (l.empty()) continue;
    if (l.front() == '[') {
      const auto close = l.find(']');
      // A header without "]" ends the section; the name is trimmed and compared
      // case-insensitively.
      inSection = close != std::string_view::npos && SameText(Trim(l.substr(1, close - 1)), "Platform");
      continue;
    }
    const auto eq = l.find('=');
    // The first AnsiCodePage key in the section wins. An empty value comes back as "", which makes
    // the caller fall back to the locale.
    if (inSection && eq != std::string_view::npos && SameText(Trim(l.substr(0, eq)), "AnsiCodePage"))
      return std::string(Trim(l.substr(eq + 1)));
  }
  return {};
}

std::string LocaleCodePage() {
  // An empty locale name takes LC_CTYPE from the environment; if that locale cannot be made, UTF-8
  // is assumed.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (!loc) return "UTF-8";
  std::string codeset = nl_langinfo_l(CODESET, loc);
  freelocale(loc);
  // The C/POSIX locale reports an ASCII codeset; it is treated as UTF-8 so non-ASCII bytes still
  // convert.
  if (codeset.empty() || SameText(codeset, "ANSI_X3.4-1968") || SameText(codeset, "ASCII") ||
      SameText(codeset, "US-ASCII"))
    return "UTF-8";
  return codeset;
}

bool IsUtf8Name(std::string_view name) { return SameText(name, "UTF-8") || SameText(name, "UTF8"); }

// Length from the lead byte: 0xE2 gives 3, 0xF0 and above give 4. Continuation bytes (0x80 to
// 0xBF) count as 1, so a damaged sequence is skipped one byte at a time.
std::size_t Utf8SequenceLength(unsigned char c) {
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string SystemCodePageName() {
  std::lock_guard<std::mutex> guard(gLock);
  if (gCodePage.empty()) {
    gCodePage = ConfiguredCodePage();
    if (gCodePage.empty()) gCodePage = LocaleCodePage();
  }
  return gCodePage;
}

bool SystemCodePageIsUtf8() { return IsUtf8Name(SystemCodePageName()); }

void ResetSystemCodePage() {
  std::lock_guard<std::mutex> guard(gLock);
  gCodePage.clear();
}

std::string ConvertEncoding(std::string_view text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw EError(std::string("Unknown encoding: ") + from + " to " + to);
  const bool fromUtf8 = IsUtf8Name(from);
  std::string out;
  // The first guess is twice the input plus 16 bytes; grow doubles it as often as iconv reports
  // E2BIG.
  out.resize(text.size() * 2 + 16);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  auto grow = [&] {
    // dst is set again from the byte count used, because resize may move the buffer.
    const std::size_t used = out.size() - dstLeft;
    out.resize(out.size() * 2);
    dst = out.data() + used;
    dstLeft = out.size() - used;
  };
  auto putQuestionMark = [&] {
    // "?" in the target encoding; iconv converts it from ASCII.
    iconv_t q = iconv_open(to, "ASCII");
    char mark = '?';
    char* src = &mark;
    std::size_t srcLeft = 1;
    while (true) {
      char* d = dst;
      std::size_t l = dstLeft;
      if (iconv(q, &src, &srcLeft, &d, &l) != static_cast<std::size_t>(-1)) {
        dst = d;
        dstLeft = l;
        break;
      }
      // Any failure other than a full buffer leaves the mark out.
      if (errno != E2BIG) break;
      grow();
    }
    iconv_close(q);
  };
  while (inLeft > 0) {
    // A call that does not fail has consumed all the input.
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
    } else {  // EILSEQ or EINVAL: replace one input character
      // Skips one character of input: the whole UTF-8 sequence when the source is UTF-8, else one
      // byte, never past the end (EINVAL on a truncated tail).
      std::size_t skip = fromUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
      putQuestionMark();
      // Resets the converter's shift state before going on after the skipped input.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush any shift state.
  while (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1) && errno == E2BIG) grow();
  iconv_close(cd);
  // Trims the unused tail of the buffer.
  out.resize(out.size() - dstLeft);
  return out;
}

std::string AnsiToUtf8(std::string_view text) {
  const std::string cp = SystemCodePageName();
  if (IsUtf8Name(cp)) return std::string(text);
  return ConvertEncoding(text, cp.c_str(), "UTF-8");
}

std::string Utf8ToAnsi(std::string_view text) {
  const std::string cp = SystemCodePageName();
  if (IsUtf8Name(cp)) return std::string(text);
  for (char c : text)  // plain ASCII needs no conversion in any ASCII-based code page
    if (static_cast<unsigned char>(c) >= 0x80) return ConvertEncoding(text, "UTF-8", cp.c_str());
  return std::string(text);
}
