#include "json/StreamedJsonObjectReader.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"
#include "json/FileLineCountCache.h"

namespace {

constexpr std::size_t kPiece = 1u << 20;
// A record this long is handed over, not copied.
constexpr std::size_t kMoveRecord = 1u << 20;
constexpr std::size_t kCacheSize = 8;

struct TCached {
  std::string FileName;
  std::string DataItem;
  std::string Stamp;
  std::shared_ptr<TStreamedJsonObjectReader> Reader;
};
std::mutex gCacheLock;
std::vector<TCached> gCache;

// The bytes of an unfinished UTF-8 sequence at the end of a piece.
std::size_t OpenTail(const char* p, std::size_t n) {
  std::size_t k = n;
  int back = 0;
  while (k > 0 && back < 3 && (static_cast<unsigned char>(p[k - 1]) & 0xC0) == 0x80) {
    --k;
    ++back;
  }
  if (k == 0) return 0;
  const unsigned lead = static_cast<unsigned char>(p[k - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const std::size_t have = n - (k - 1);
  return length > 1 && have < length ? have : 0;
}

std::size_t CharBoundary(std::string_view s, std::size_t n) {
  n = std::min(n, s.size());
  while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

TStreamedJsonObjectReader::TStreamedJsonObjectReader(const std::string& fileName, const std::string& dataItem,
                                                     const TWorkControl* work)
    : TJsonObjectReader(fileName), FDataItem(dataItem) {
  FInput = std::make_unique<TRawInput>(fileName);
  if (!TJsonStreamScanner::PathSteps(dataItem, FSteps))
    FProblem = "the data item \"" + dataItem + "\" has an index that is no number";
  else
    FirstPass(work);
  Reset();
}

TStreamedJsonObjectReader::~TStreamedJsonObjectReader() = default;

void TStreamedJsonObjectReader::FirstPass(const TWorkControl* work) {
  FScanner.Start(FSteps, -1);
  std::string buf(kPiece + 4, '\0');
  std::size_t carry = 0;  // bytes of an open UTF-8 sequence at the front of buf
  bool utf8 = true;
  bool first = true;
  TJsonStreamScanner::TEvent ev = TJsonStreamScanner::evNeedMore;
  for (;;) {
    const std::size_t got = FInput->Read(buf.data() + carry, kPiece);
    std::size_t start = carry;
    std::size_t n = carry + got;
    if (first && got > 0) {
      first = false;
      const auto* u = reinterpret_cast<const unsigned char*>(buf.data());
      if (got >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        FProblem = "it is UTF-16 text";
        return;
      }
      if (got >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) start = 3;
    }
    if (got == 0) {
      if (carry) utf8 = false;
      std::size_t pos = 0;
      ev = FScanner.Scan(buf.data(), 0, pos, true);
      break;
    }
    if (utf8) {
      const std::size_t tail = OpenTail(buf.data() + start, n - start);
      if (!IsValidUtf8(std::string_view(buf.data() + (carry ? 0 : start), n - tail - (carry ? 0 : start))))
        utf8 = false;
      // The open sequence is checked with the next piece.
      std::size_t pos = carry ? carry : start;
      for (;;) {
        ev = FScanner.Scan(buf.data(), n, pos, false);
        if (ev == TJsonStreamScanner::evNeedMore || ev == TJsonStreamScanner::evError) break;
      }
      if (ev == TJsonStreamScanner::evError) break;
      std::memmove(buf.data(), buf.data() + n - tail, tail);
      carry = utf8 ? tail : 0;
    } else {
      std::size_t pos = start;
      for (;;) {
        ev = FScanner.Scan(buf.data(), n, pos, false);
        if (ev == TJsonStreamScanner::evNeedMore || ev == TJsonStreamScanner::evError) break;
      }
      if (ev == TJsonStreamScanner::evError) break;
      carry = 0;
    }
    if (work) work->Step(FInput->FileBytesRead(), FInput->FileSize());
  }
  FAnsi = !utf8;
  FRootKind = FScanner.RootKind();
  FRootNames = FScanner.RootNames();
  FRootNamesComplete = FScanner.RootNamesComplete() && ev == TJsonStreamScanner::evDone;
  if (ev != TJsonStreamScanner::evDone)
    FProblem = FScanner.Error();
  else if (!FScanner.PathProblem().empty())
    FProblem = "the data item's path reaches " + FScanner.PathProblem();
  else if (!FScanner.Found())
    FProblem = "the data item names no value";
  else if (FScanner.FoundKind() != '[')
    FProblem = "the data item names no array";
  else if (!FScanner.FoundAllObjects())
    FProblem = "the array holds values that are not objects";
  if (!FProblem.empty()) return;
  FTarget = FScanner.FoundOrdinal();
  FRecordCount = FScanner.FoundElements();
}

void TStreamedJsonObjectReader::Rewind() {
  FInput->Rewind();
  FBuf.clear();
  FPos = 0;
  FEnd = false;
  FFirstPiece = true;
  FDone = !FProblem.empty();
  FKeep = std::string::npos;
  FInElement = false;
  FLines = 0;
  FCounted = 0;
  FScanner.Start(FSteps, FTarget);
}

void TStreamedJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  Rewind();
}

bool TStreamedJsonObjectReader::ReadMore() {
  if (FEnd) return false;
  FRaw.resize(kPiece);
  FRaw.resize(FInput->Read(FRaw.data(), kPiece));
  if (FRaw.empty()) {
    FEnd = true;
    return false;
  }
  std::string_view raw = FRaw;
  if (FFirstPiece) {
    FFirstPiece = false;
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  }
  // A record that grows long gets room for the limit at once, so that it
  // is not copied again and again while it grows.
  const std::size_t need = FBuf.size() + raw.size() * (FAnsi ? 3 : 1);
  if (need > FBuf.capacity() && need > (16u << 20)) {
    const auto limit = static_cast<std::size_t>(FRecordLimit);
    FBuf.reserve(limit && need <= limit + kPiece ? limit + 2 * kPiece : need + need / 2);
  }
  if (FAnsi)
    AppendAnsiAsUtf8(FBuf, raw);
  else
    FBuf.append(raw);
  return true;
}

std::int64_t TStreamedJsonObjectReader::LineAt(std::size_t offset) {
  const char* p = FBuf.data() + FCounted;
  const char* end = FBuf.data() + offset;
  while (p < end && (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
    ++FLines;
    ++p;
  }
  FCounted = offset;
  return FLines + 1;
}

// What was read and is not kept goes, before the next piece comes.
void TStreamedJsonObjectReader::DropConsumed() {
  const std::size_t drop = FKeep != std::string::npos ? FKeep : FPos;
  if (drop == 0) return;
  LineAt(std::max(drop, FCounted));
  FBuf.erase(0, drop);
  FPos -= drop;
  FCounted -= drop;
  if (FKeep != std::string::npos) FKeep -= drop;
}

void TStreamedJsonObjectReader::ReadNext() {
  FCurrentText.clear();
  FCurrentTooLong = false;
  ++FIndex;
  if (FDone) return;
  const auto limit = static_cast<std::size_t>(FRecordLimit);
  auto keepHead = [&](std::size_t from, std::size_t to) {
    const std::string_view text(FBuf.data() + from, to - from);
    FCurrentText.assign(text.substr(0, CharBoundary(text, 1024)));
    FCurrentTooLong = true;
  };
  for (;;) {
    switch (FScanner.Scan(FBuf.data(), FBuf.size(), FPos, FEnd)) {
      case TJsonStreamScanner::evNeedMore:
        // An over-long record keeps only its head; the rest is passed over.
        if (FKeep != std::string::npos && limit && FBuf.size() - FKeep > limit) {
          keepHead(FKeep, FBuf.size());
          FKeep = std::string::npos;
        }
        DropConsumed();
        ReadMore();
        continue;
      case TJsonStreamScanner::evElementBegin:
        FKeep = FScanner.Offset();
        FCurrentLine = LineAt(FKeep);
        FInElement = true;
        continue;
      case TJsonStreamScanner::evElementEnd: {
        const std::size_t end = FScanner.Offset();
        FInElement = false;
        if (FKeep == std::string::npos) return;  // too long, head kept
        const std::size_t from = FKeep;
        FKeep = std::string::npos;
        if (limit && end - from > limit) {
          keepHead(from, end);
          return;
        }
        if (end - from < kMoveRecord) {
          FCurrentText.assign(FBuf, from, end - from);
          return;
        }
        LineAt(end);
        FCurrentText.swap(FBuf);
        FBuf.assign(FCurrentText, end, std::string::npos);
        FCurrentText.resize(end);
        FCurrentText.erase(0, from);
        FPos -= end;
        FCounted = 0;
        return;
      }
      case TJsonStreamScanner::evContainerEnd:
      case TJsonStreamScanner::evDone:
        FDone = true;
        return;
      case TJsonStreamScanner::evError:
        FDone = true;
        throw EError("File \"" + FFileName + "\" changed while it was read: " + FScanner.Error() + ", on line " +
                     std::to_string(LineAt(std::min(FPos, FBuf.size()))));
    }
  }
}

std::shared_ptr<TStreamedJsonObjectReader> TStreamedJsonObjectReader::Get(const std::string& fileName,
                                                                          const std::string& dataItem,
                                                                          const TWorkControl* work) {
  const std::string stamp = FileStampText(fileName);
  {
    std::lock_guard<std::mutex> g(gCacheLock);
    for (const TCached& c : gCache)
      if (c.FileName == fileName && c.DataItem == dataItem && c.Stamp == stamp) return c.Reader;
  }
  auto reader = std::make_shared<TStreamedJsonObjectReader>(fileName, dataItem, work);
  std::lock_guard<std::mutex> g(gCacheLock);
  gCache.erase(std::remove_if(gCache.begin(), gCache.end(),
                              [&](const TCached& c) { return c.FileName == fileName && c.DataItem == dataItem; }),
               gCache.end());
  if (gCache.size() >= kCacheSize) gCache.erase(gCache.begin());
  gCache.push_back(TCached{fileName, dataItem, stamp, reader});
  return reader;
}

void TStreamedJsonObjectReader::ClearCache() {
  std::lock_guard<std::mutex> g(gCacheLock);
  gCache.clear();
}
