#include "json/BlockTextReader.h"

#include <algorithm>
#include <cstring>

#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/Settings.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

TBlockTextReader::TBlockTextReader() { SetLineLimit(TSettings::MaxRecordBytes()); }
TBlockTextReader::~TBlockTextReader() { Close(); }

void TBlockTextReader::Open(const std::string& fileName) {
  FBom = ReadBom(fileName);
  Close();
  FFileName = fileName;
  SetEncoding(kEncodingAutoDetect);
  FFile = std::make_unique<TFileHandle>(fileName);
  FFileSize = static_cast<std::int64_t>(FFile->Size());
  if (IsCompressedFile(fileName)) {
    FOwnedStream = std::make_unique<TRawInput>(fileName);
    FStream = FOwnedStream.get();
  }
  FStart = 0;
  Reset();
}

std::size_t TBlockTextReader::LookLimit() {
  constexpr std::int64_t kLongestLook = 16 << 20;
  const std::int64_t limit = TSettings::MaxRecordBytes();
  return static_cast<std::size_t>(limit > 0 && limit < kLongestLook ? limit : kLongestLook);
}

void TBlockTextReader::OpenLook(TRawInput& input, std::string_view bom, std::string_view encoding) {
  Close();
  FBom = std::string(bom);
  SetEncoding(encoding);
  FStream = &input;
  FStart = 0;
  SetLineLimit(static_cast<std::int64_t>(LookLimit()));
  SetSkipLongLines(false);
  Reset();
  // An empty plain file has no line at all (an empty stream is only found
  // empty by reading it, and then has one empty line).
  FStreamEnd = !input.Compressed() && input.FileSize() == 0;
}

void TBlockTextReader::SetEncoding(std::string_view name) {
  if (!name.empty() && name != kEncodingAutoDetect)
    FEncoding = std::string(name);
  else
    FEncoding = BomToEncodingName(FBom);
  if (FEncoding == kEncodingUnicodeBE)
    FDecoder = dcUtf16BE;
  else if (FEncoding == kEncodingUnicode)
    FDecoder = dcUtf16LE;
  else if (FEncoding == kEncodingUtf8)
    FDecoder = dcUtf8;
  else
    FDecoder = dcAnsi;
  TLog::GetLogger()->Debug("BlockTextReader EncodingName " + FEncoding);
}

void TBlockTextReader::Seek(std::int64_t offset) {
  FStart = offset;
  Reset();
}

void TBlockTextReader::Reset() {
  FBlockNow = 0;
  if (FStream) {
    // A stream cannot seek: start over and pass the bytes before FStart.
    FStream->Rewind();
    FCarry.clear();
    FStreamEnd = false;
    std::string skip(64u << 10, '\0');
    for (std::int64_t left = FStart; left > 0;) {
      const std::size_t want =
          left < static_cast<std::int64_t>(skip.size()) ? static_cast<std::size_t>(left) : skip.size();
      const std::size_t got = FStream->Read(skip.data(), want);
      if (got == 0) break;
      left -= static_cast<std::int64_t>(got);
    }
  }
  FPos = FStart;
  FText.clear();
  FTextPos = 0;
  FFirstBlock = true;
  FLine = {};
  FLinesRead = 0;
  FLineTooLong = false;
  FEnded = false;
}

void TBlockTextReader::Close() {
  FFile.reset();
  FStream = nullptr;
  FOwnedStream.reset();
  FCarry.clear();
  FCarry.shrink_to_fit();
  FText.clear();
  FText.shrink_to_fit();
  FRaw.clear();
  FRaw.shrink_to_fit();
  FTextPos = 0;
  FLine = {};
}

bool TBlockTextReader::MoreRaw() const {
  if (FStream) return !FStreamEnd || !FCarry.empty();
  return FFile && FPos < FFileSize;
}

bool TBlockTextReader::HasMoreLines() const { return !FEnded && (FTextPos < FText.size() || MoreRaw()); }

// Ends the block after its last line feed so that no character is cut;
// a block without one ends on a character boundary.
std::size_t TBlockTextReader::CutBlock(const char* raw, std::size_t n) const {
  const auto* u = reinterpret_cast<const unsigned char*>(raw);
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
  if (lf) return static_cast<const char*>(lf) - raw + 1;
  std::size_t k = n;
  int back = 0;
  while (k > 0 && back < 3 && (u[k - 1] & 0xC0) == 0x80) {
    --k;
    ++back;
  }
  if (k > 0 && u[k - 1] >= 0xC0) return k - 1 > 0 ? k - 1 : n;
  return n;
}

// Blocks start small and double up to the block size: a reader that only
// looks at the head of a file (the layout checks, previews) reads little.
void TBlockTextReader::GrowBlock() {
  FBlockNow = FBlockNow == 0 ? std::min<std::size_t>(FBlockSize, 64u << 10) : std::min(FBlockSize, FBlockNow * 2);
}

// The next block of a compressed file: what was left after the last cut,
// then fresh bytes up to the block size.
bool TBlockTextReader::LoadStreamBlock() {
  if (!MoreRaw()) return false;
  FRaw.swap(FCarry);
  FCarry.clear();
  GrowBlock();
  const std::size_t want = std::max(FBlockNow, FRaw.size() + 1);
  std::size_t have = FRaw.size();
  if (!FStreamEnd && have < want) {
    FRaw.resize(want);
    while (have < want) {
      const std::size_t got = FStream->Read(FRaw.data() + have, want - have);
      if (got == 0) {
        FStreamEnd = true;
        break;
      }
      have += got;
    }
    FRaw.resize(have);
  }
  if (have == 0) return false;
  std::size_t n = FStreamEnd ? have : CutBlock(FRaw.data(), have);
  if (n > have) n = have;
  FCarry.assign(FRaw, n, std::string::npos);
  FRaw.resize(n);
  FPos += static_cast<std::int64_t>(n);
  return true;
}

bool TBlockTextReader::LoadBlock() {
  std::size_t n = 0;
  if (FStream) {
    if (!LoadStreamBlock()) return false;
    n = FRaw.size();
  } else {
    if (!FFile || FPos >= FFileSize) return false;
    GrowBlock();
    const std::int64_t remaining = FFileSize - FPos;
    n = remaining < static_cast<std::int64_t>(FBlockNow) ? static_cast<std::size_t>(remaining) : FBlockNow;
    FRaw.resize(n);
    // A read error raises, naming the file: it must not pass for the end.
    const std::size_t got = FFile->ReadAt(FRaw.data(), n, static_cast<std::uint64_t>(FPos));
    if (got < n) {
      // The file shrank under us; read what is there.
      n = got;
      FFileSize = FPos + static_cast<std::int64_t>(got);
      if (n == 0) return false;
    }
    if (FPos + static_cast<std::int64_t>(n) < FFileSize) n = CutBlock(FRaw.data(), n);
    if (n > got) n = got;
    FPos += static_cast<std::int64_t>(n);
  }

  if (FTextPos > 0) {
    FText.erase(0, FTextPos);
    FTextPos = 0;
  }
  const std::size_t base = FText.size();
  const std::string_view raw(FRaw.data(), n);
  // A line that grows long gets room for the limit at once: doubling the
  // text again and again would hold two copies of it while it moves.
  const std::size_t need = base + n * (FDecoder == dcUtf8 ? 1 : 3);
  if (need > FText.capacity() && need > (16u << 20))
    FText.reserve(FLineLimit && need <= FLineLimit + FBlockSize ? FLineLimit + 2 * FBlockSize : need + need / 2);
  switch (FDecoder) {
    case dcUtf16LE:
      AppendDecodedUtf16(FText, raw, false);
      break;
    case dcUtf16BE:
      AppendDecodedUtf16(FText, raw, true);
      break;
    case dcUtf8:
      if (IsValidUtf8(raw))
        FText.append(raw);
      else
        AppendAnsiAsUtf8(FText, raw);
      break;
    default:
      AppendAnsiAsUtf8(FText, raw);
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

namespace {
bool HasContent(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > ' ') return true;
  return false;
}
}  // namespace

void TBlockTextReader::ReadLine() {
  FLineTooLong = false;
  // Bytes after FTextPos known to hold no line end: a long line is
  // searched once, not again with every block added to it.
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
      if (*eol == '\r') {
        if (eol + 1 == FText.data() + FText.size() && MoreRaw()) {
          searched = static_cast<std::size_t>(eol - b);
          if (LoadBlock()) continue;
        }
        if (eol + 1 < FText.data() + FText.size() && eol[1] == '\n') skip = 2;
      }
      const std::size_t length = static_cast<std::size_t>(eol - b);
      if (FLineLimit && length > FLineLimit) {
        KeepLongHead(std::string_view(b, length));
        FLine = FLongHead;
      } else {
        FLine = std::string_view(b, length);
      }
      FTextPos = static_cast<std::size_t>(eol - FText.data()) + skip;
      break;
    }
    searched = avail;
    if (FLineLimit && avail > FLineLimit) {
      TakeLongLine();
      break;
    }
    if (LoadBlock()) continue;
    FLine = std::string_view(b, avail);
    FTextPos = FText.size();
    break;
  }
  ++FLinesRead;
}

void TBlockTextReader::TakeLine(std::string& out, std::string_view part) {
  constexpr std::size_t kMoveLine = 1u << 20;
  const char* b = FText.data();
  if (part.size() < kMoveLine || FLineTooLong || part.data() < b || part.data() + part.size() > b + FText.size()) {
    out.assign(part);
    return;
  }
  const std::size_t from = static_cast<std::size_t>(part.data() - b);
  // The old buffer of out goes now, not with the next long line.
  const std::string old = std::move(out);
  out = std::move(FText);
  FText.assign(out, FTextPos, std::string::npos);
  FTextPos = 0;
  out.resize(from + part.size());
  out.erase(0, from);
  FLine = out;
}

void TBlockTextReader::KeepLongHead(std::string_view line) {
  std::size_t head = std::min(kLongLineHead, line.size());
  // Not in the middle of a UTF-8 sequence.
  while (head > 0 && head < line.size() && (static_cast<unsigned char>(line[head]) & 0xC0) == 0x80) --head;
  FLongHead.assign(line.substr(0, head));
  FLongLineContent = HasContent(line);
  FLineTooLong = true;
}

// The line at FTextPos has no end within the limit: its head is kept, the
// rest passed over without being held (or not read at all).
void TBlockTextReader::TakeLongLine() {
  KeepLongHead(std::string_view(FText).substr(FTextPos));
  FText.clear();
  FText.shrink_to_fit();
  FTextPos = 0;
  FLine = FLongHead;
  if (!FSkipLongLines) {
    FEnded = true;
    return;
  }
  SkipLongRest();
}

void TBlockTextReader::PassLongLine() {
  if (!FEnded || !FLineTooLong) return;
  FEnded = false;
  SkipLongRest();
}

void TBlockTextReader::SkipLongRest() {
  for (;;) {
    if (!LoadBlock()) {
      FTextPos = FText.size();
      return;
    }
    const std::size_t eol = FText.find_first_of("\r\n");
    if (eol == std::string::npos) {
      if (!FLongLineContent) FLongLineContent = HasContent(FText);
      FText.clear();
      FTextPos = 0;
      continue;
    }
    if (!FLongLineContent) FLongLineContent = HasContent(std::string_view(FText).substr(0, eol));
    FText.erase(0, eol);
    // A CR that ends the block may be followed by its LF in the next one.
    if (FText.size() == 1 && FText[0] == '\r' && MoreRaw()) LoadBlock();
    FTextPos = FText.size() > 1 && FText[0] == '\r' && FText[1] == '\n' ? 2 : 1;
    return;
  }
}
