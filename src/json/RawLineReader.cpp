/*
 * Hands out the decoded lines of an already opened TRawInput one at a time. LoadBlock reads raw
 * bytes in growing blocks and cuts each after its last line feed or on a character boundary; the
 * cut-off bytes wait in FCarry for the next block. The rest is decoded, as the file's mark or
 * encoding selects, and appended to FText. ReadLine finds the next line end from FTextPos, loading
 * blocks while none is in sight, and points FLine into FText or at an over-long line's kept head.
 */
#include "json/RawLineReader.h"

#include <algorithm>
#include <cstring>

#include "infra/Settings.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

namespace {
constexpr std::size_t kFirstBlock = 64u << 10;
constexpr std::size_t kLargestBlock = 4u << 20;
}  // namespace

// Example: a record limit of 1 MiB gives 1 MiB; a limit of 0 or 32 MiB gives 16 MiB.
std::size_t TRawLineReader::LookLimit() {
  constexpr std::int64_t kLongestLook = 16 << 20;
  const std::int64_t limit = TSettings::MaxRecordBytes();
  return static_cast<std::size_t>(limit > 0 && limit < kLongestLook ? limit : kLongestLook);
}

TRawLineReader::TRawLineReader(TRawInput& input, std::string_view bom, std::string_view encoding)
    : FInput(input), FLineLimit(LookLimit()) {
  // Only the three Unicode names pick a decoder; any other name leaves the single-byte code page
  // (dcAnsi).
  const std::string name =
      encoding.empty() || encoding == kEncodingAutoDetect ? BomToEncodingName(bom) : std::string(encoding);
  if (name == kEncodingUnicodeBE)
    FDecoder = dcUtf16BE;
  else if (name == kEncodingUnicode)
    FDecoder = dcUtf16LE;
  else if (name == kEncodingUtf8)
    FDecoder = dcUtf8;
  FInput.Rewind();
  // An empty plain file has no line at all (an empty stream is only found
  // empty by reading it, and then has one empty line, as the block reader says).
  FInputEnd = !FInput.Compressed() && FInput.FileSize() == 0;
}

// Ends the block after its last line feed so that no character is cut;
// a block without one ends on a character boundary.
std::size_t TRawLineReader::CutBlock(const char* raw, std::size_t n) const {
  const auto* u = reinterpret_cast<const unsigned char*>(raw);
  // UTF-16 cuts fall on two-byte units: after the last LF unit, or else before a trailing high
  // surrogate so that a pair is not split, and never at 0.
  if (FDecoder == dcUtf16LE || FDecoder == dcUtf16BE) {
    n &= ~std::size_t(1);
    for (std::size_t i = n; i >= 2; i -= 2) {
      const bool lf = FDecoder == dcUtf16LE ? (u[i - 2] == 0x0A && u[i - 1] == 0) : (u[i - 2] == 0 && u[i - 1] == 0x0A);
      if (lf) return i;
    }
    if (n >= 2) {
      const unsigned hi = FDecoder == dcUtf16LE ? u[n - 1] : u[n - 2];
      if (hi >= 0xD8 && hi <= 0xDB) n -= 2;
    }
    return n ? n : 2;
  }
  const void* lf = ::memrchr(raw, '\n', n);
  if (lf) return static_cast<std::size_t>(static_cast<const char*>(lf) - raw) + 1;
  // No line feed: back over at most three continuation bytes and, if a lead byte precedes them,
  // cut before it. Example: a block ending in E2 82 backs up to E2 and returns n - 2, so both
  // bytes go to the carry.
  std::size_t k = n;
  int back = 0;
  while (k > 0 && back < 3 && (u[k - 1] & 0xC0) == 0x80) {
    --k;
    ++back;
  }
  if (k > 0 && u[k - 1] >= 0xC0) return k - 1 > 0 ? k - 1 : n;
  return n;
}

bool TRawLineReader::LoadBlock() {
  if (!MoreRaw()) return false;
  FRaw.swap(FCarry);
  FCarry.clear();
  // Block sizes double from 64 KiB: 64, 128, 256 KiB and so on, reaching the 4 MiB cap at the
  // seventh block.
  FBlock = FBlock == 0 ? kFirstBlock : std::min(kLargestBlock, FBlock * 2);
  // A carry as large as the block still gets at least one more byte read, so a line longer than a
  // block can grow.
  const std::size_t want = std::max(FBlock, FRaw.size() + 1);
  std::size_t have = FRaw.size();
  if (!FInputEnd && have < want) {
    FRaw.resize(want);
    while (have < want) {
      const std::size_t got = FInput.Read(FRaw.data() + have, want - have);
      if (got == 0) {
        FInputEnd = true;
        break;
      }
      have += got;
    }
    FRaw.resize(have);
  }
  if (have == 0) return false;
  // At the input's end nothing is cut, since no later block could finish the last bytes.
  const std::size_t n = FInputEnd ? have : std::min(have, CutBlock(FRaw.data(), have));
  FCarry.assign(FRaw, n, std::string::npos);
  FRaw.resize(n);

  // Text already handed out is dropped first, so views from earlier lines no longer hold.
  if (FTextPos > 0) {
    FText.erase(0, FTextPos);
    FTextPos = 0;
  }
  const std::size_t base = FText.size();
  switch (FDecoder) {
    case dcUtf16LE:
      AppendDecodedUtf16(FText, FRaw, false);
      break;
    case dcUtf16BE:
      AppendDecodedUtf16(FText, FRaw, true);
      break;
    case dcUtf8:
      if (IsValidUtf8(FRaw))
        FText.append(FRaw);
      else
        AppendAnsiAsUtf8(FText, FRaw);
      break;
    default:
      AppendAnsiAsUtf8(FText, FRaw);
      break;
  }
  if (FFirstBlock) {
    FFirstBlock = false;
    if (FDecoder == dcAnsi && FText.compare(base, 3, "\xEF\xBB\xBF") == 0) {
      FText.erase(base, 3);
    } else if (FDecoder == dcAnsi) {
      // A UTF-8 mark read through a single-byte code page.
      static const char kMark[] = "\xC3\xAF\xC2\xBB\xC2\xBF";
      const std::size_t eol = FText.find_first_of("\r\n", base);
      const std::size_t at = FText.find(kMark, base);
      if (at != std::string::npos && (eol == std::string::npos || at < eol)) FText.erase(base, at + 6 - base);
    }
  }
  return true;
}

void TRawLineReader::KeepLongHead(std::string_view line) {
  // If the byte after the head continues a UTF-8 sequence, head backs up to that sequence's lead
  // byte, so the head ends on a whole character.
  std::size_t head = std::min(kLongLineHead, line.size());
  // Not in the middle of a UTF-8 sequence.
  while (head > 0 && head < line.size() && (static_cast<unsigned char>(line[head]) & 0xC0) == 0x80) --head;
  FLongHead.assign(line.substr(0, head));
  FLineTooLong = true;
}

void TRawLineReader::ReadLine() {
  FLineTooLong = false;
  // Text after FTextPos known to hold no line end.
  std::size_t searched = 0;
  for (;;) {
    const char* b = FText.data() + FTextPos;
    const std::size_t avail = FText.size() - FTextPos;
    const char* from = b + searched;
    const std::size_t left = avail - searched;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', left));
    const std::size_t span = lf ? static_cast<std::size_t>(lf - from) : left;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', span));
    const char* eol = cr ? cr : lf;
    if (eol) {
      std::size_t skip = 1;
      // A CR at the very end of the text may have its LF in the next block. The search resumes at
      // the CR once that block is loaded; searched stays valid because LoadBlock moves the text at
      // FTextPos to offset 0 and b is taken again.
      if (*eol == '\r') {
        if (eol + 1 == FText.data() + FText.size() && MoreRaw()) {
          searched = static_cast<std::size_t>(eol - b);
          if (LoadBlock()) continue;
        }
        if (eol + 1 < FText.data() + FText.size() && eol[1] == '\n') skip = 2;
      }
      const std::size_t length = static_cast<std::size_t>(eol - b);
      // A line over the limit whose end was found gives only its head, with LineTooLong set, and
      // reading goes on after it.
      if (FLineLimit && length > FLineLimit) {
        KeepLongHead(std::string_view(b, length));
        FLine = FLongHead;
      } else {
        FLine = std::string_view(b, length);
      }
      FTextPos = static_cast<std::size_t>(eol - FText.data()) + skip;
      return;
    }
    searched = avail;
    if (FLineLimit && avail > FLineLimit) {
      // Its end is out of sight: the head is kept and the reading ends here.
      KeepLongHead(std::string_view(FText).substr(FTextPos));
      FText.clear();
      FTextPos = 0;
      FLine = FLongHead;
      FEnded = true;
      return;
    }
    if (LoadBlock()) continue;
    // The input is used up: the rest is the last line, without a line end.
    FLine = std::string_view(b, avail);
    FTextPos = FText.size();
    return;
  }
}

void TRawLineReader::PassLongLine() {
  if (!FEnded || !FLineTooLong) return;
  FEnded = false;
  for (;;) {
    // Blocks are decoded and thrown away until one holds a line end; if the input ends first,
    // nothing is left to read.
    if (!LoadBlock()) {
      FTextPos = FText.size();
      return;
    }
    const std::size_t eol = FText.find_first_of("\r\n");
    if (eol == std::string::npos) {
      FText.clear();
      FTextPos = 0;
      continue;
    }
    FText.erase(0, eol);
    // A CR that ends the block may be followed by its LF in the next one.
    if (FText.size() == 1 && FText[0] == '\r' && MoreRaw()) LoadBlock();
    FTextPos = FText.size() > 1 && FText[0] == '\r' && FText[1] == '\n' ? 2 : 1;
    return;
  }
}
