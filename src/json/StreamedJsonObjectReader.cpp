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
  FChecking = true;
  Rewind();
  FScanner.Start(FSteps, -1, true);
  std::int64_t elements = 0;
  while (NextElement(false)) {
    if (work && (++elements & 0x3FFF) == 0) work->Step(FInput->FileBytesRead(), FInput->FileSize());
    if (!FProblem.empty()) break;
  }
  FChecking = false;
  FAnsi = !FUtf8;
  FRootKind = FScanner.RootKind();
  FRootNames = FScanner.RootNames();
  FRootNamesComplete = FScanner.RootNamesComplete() && FReachedEnd;
  if (!FProblem.empty()) return;
  if (!FReachedEnd)
    FProblem = FScanner.Error().empty() ? std::string("the document ends too early") : FScanner.Error();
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
  FDone = !FChecking && !FProblem.empty();
  FKeep = std::string::npos;
  FLines = 0;
  FCounted = 0;
  FUtf8Carry.clear();
  FReachedEnd = false;
  FScanner.Start(FSteps, FTarget, true);
}

void TStreamedJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  Rewind();
}

// Checks a piece's bytes as UTF-8, an open sequence at its end together
// with the next piece.
void TStreamedJsonObjectReader::CheckUtf8(std::string_view raw) {
  if (!FUtf8) return;
  if (!FUtf8Carry.empty()) {
    const unsigned lead = static_cast<unsigned char>(FUtf8Carry[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::size_t need = std::min(length - FUtf8Carry.size(), raw.size());
    FUtf8Carry.append(raw.substr(0, need));
    raw.remove_prefix(need);
    if (FUtf8Carry.size() < length) return;
    if (!IsValidUtf8(FUtf8Carry)) FUtf8 = false;
    FUtf8Carry.clear();
  }
  const std::size_t tail = OpenTail(raw.data(), raw.size());
  if (!IsValidUtf8(raw.substr(0, raw.size() - tail))) FUtf8 = false;
  FUtf8Carry.assign(raw.substr(raw.size() - tail));
}

bool TStreamedJsonObjectReader::ReadMore() {
  if (FEnd) return false;
  FRaw.resize(kPiece);
  FRaw.resize(FInput->Read(FRaw.data(), kPiece));
  if (FRaw.empty()) {
    FEnd = true;
    if (FChecking && !FUtf8Carry.empty()) FUtf8 = false;
    return false;
  }
  std::string_view raw = FRaw;
  if (FFirstPiece) {
    FFirstPiece = false;
    const auto* u = reinterpret_cast<const unsigned char*>(raw.data());
    if (raw.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
      FProblem = "it is UTF-16 text";
      FEnd = true;
      return false;
    }
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
  }
  if (FChecking) CheckUtf8(raw);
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

namespace {
// Classes of bytes outside strings for FastElementEnd.
enum : unsigned char { kcPlain, kcQuote, kcOpen, kcClose, kcOther };
struct TByteClasses {
  unsigned char C[256];
  TByteClasses() {
    for (int c = 0; c < 256; ++c) C[c] = kcPlain;
    C[unsigned{'"'}] = kcQuote;
    C[unsigned{'{'}] = C[unsigned{'['}] = kcOpen;
    C[unsigned{'}'}] = C[unsigned{']'}] = kcClose;
    // Comments and bare words: only the parser knows where they end.
    C[unsigned{'/'}] = kcOther;
    for (int c = 'A'; c <= 'Z'; ++c) C[c] = kcOther;
    for (int c = 'a'; c <= 'z'; ++c) C[c] = kcOther;
    for (const char* p = "truefalsnE"; *p; ++p) C[static_cast<unsigned char>(*p)] = kcPlain;
  }
};
const TByteClasses kClasses;

// The end of an element already checked: brackets counted outside strings.
// 1 found, 0 the text ends first, -1 the parser must tell.
int FastElementEnd(std::string_view v, std::size_t& end) {
  const auto* u = reinterpret_cast<const unsigned char*>(v.data());
  const std::size_t n = v.size();
  int depth = 0;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char k = kClasses.C[u[i]];
    if (k == kcPlain) {
      ++i;
      continue;
    }
    if (k == kcQuote) {
      ++i;
      for (;;) {
        const char* q = static_cast<const char*>(std::memchr(v.data() + i, '"', n - i));
        if (!q) return 0;
        std::size_t j = static_cast<std::size_t>(q - v.data());
        // A quote after an odd number of backslashes is escaped.
        std::size_t b = j;
        while (b > i && v[b - 1] == '\\') --b;
        i = j + 1;
        if (((j - b) & 1) == 0) break;
      }
      continue;
    }
    if (k == kcOther) return -1;
    ++i;
    if (k == kcOpen) {
      ++depth;
    } else if (--depth == 0) {
      end = i;
      return 1;
    }
  }
  return 0;
}
}  // namespace

// The element that starts at FKeep: its end (checked by the parser in the
// first pass), reading more text as needed. False when it is too long to
// hold or damaged: the scanner then goes through it.
bool TStreamedJsonObjectReader::ElementEnd(std::size_t& end) {
  const auto limit = static_cast<std::size_t>(FRecordLimit);
  for (;;) {
    const std::string_view v(FBuf.data() + FKeep, FBuf.size() - FKeep);
    std::size_t e = 0;
    int found = FChecking ? -1 : FastElementEnd(v, e);
    if (found < 0) {
      try {
        e = FCheckDoc.CheckValue(v, FScanner.Depth());
        found = 1;
      } catch (const EdwsJSONParseError& x) {
        if (x.Offset < v.size() || FEnd) {
          // The parser's word on the record; read whole, the document
          // gives the error with its place.
          if (FChecking) FProblem = x.Reason.empty() ? std::string(x.what()) : x.Reason;
          return false;
        }
        found = 0;
      }
    }
    if (found == 1) {
      end = FKeep + e;
      return true;
    }
    if (FEnd || (limit && v.size() > limit)) return false;
    // Read on until the element's text has doubled, so that a long one
    // is not looked through again for every piece.
    const std::size_t want = v.size() * 2 + kPiece;
    DropConsumed();
    while (FBuf.size() - FKeep < want && ReadMore()) {
    }
  }
}

// Scans on to the end of the container's next element; false when there is
// none (or, in the first pass, at the end of the document).
bool TStreamedJsonObjectReader::NextElement(bool take) {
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
          if (take) keepHead(FKeep, FBuf.size());
          FKeep = std::string::npos;
        }
        DropConsumed();
        ReadMore();
        if (!FProblem.empty()) return false;
        continue;
      case TJsonStreamScanner::evElementBegin: {
        FKeep = FScanner.Offset();
        if (take) FCurrentLine = LineAt(FKeep);
        std::size_t end = 0;
        if (ElementEnd(end)) {
          const std::size_t from = FKeep;
          FKeep = std::string::npos;
          FScanner.ElementRead(end);
          FPos = end;
          if (take) TakeElement(from, end);
          return true;
        }
        if (!FProblem.empty()) return false;
        FScanner.ElementScan();
        FPos = FKeep;
        if (!take) FKeep = std::string::npos;
        continue;
      }
      case TJsonStreamScanner::evElementEnd: {
        const std::size_t end = FScanner.Offset();
        if (!take) return true;
        if (FKeep == std::string::npos) return true;  // too long, head kept
        const std::size_t from = FKeep;
        FKeep = std::string::npos;
        TakeElement(from, end);
        return true;
      }
      case TJsonStreamScanner::evContainerEnd:
        if (FChecking) continue;
        FDone = true;
        return false;
      case TJsonStreamScanner::evDone:
        FReachedEnd = true;
        FDone = true;
        return false;
      case TJsonStreamScanner::evError:
        FDone = true;
        if (FChecking) return false;
        throw EError("File \"" + FFileName + "\" changed while it was read: " + FScanner.Error() + ", on line " +
                     std::to_string(LineAt(std::min(FPos, FBuf.size()))));
    }
  }
}

void TStreamedJsonObjectReader::TakeElement(std::size_t from, std::size_t end) {
  const auto limit = static_cast<std::size_t>(FRecordLimit);
  if (limit && end - from > limit) {
    const std::string_view text(FBuf.data() + from, end - from);
    FCurrentText.assign(text.substr(0, CharBoundary(text, 1024)));
    FCurrentTooLong = true;
    return;
  }
  if (end - from < kMoveRecord) {
    FCurrentText.assign(FBuf, from, end - from);
    return;
  }
  LineAt(end);
  const std::string old = std::move(FCurrentText);
  FCurrentText = std::move(FBuf);
  FBuf.assign(FCurrentText, end, std::string::npos);
  FCurrentText.resize(end);
  FCurrentText.erase(0, from);
  FPos -= end;
  FCounted = 0;
}

void TStreamedJsonObjectReader::ReadNext() {
  ClearCurrentText();
  FCurrentTooLong = false;
  ++FIndex;
  if (FDone) return;
  NextElement(true);
}

std::shared_ptr<TStreamedJsonObjectReader> TStreamedJsonObjectReader::Get(const std::string& fileName,
                                                                          const std::string& item,
                                                                          const TWorkControl* work) {
  const std::string stamp = FileStampText(fileName);
  // Paths that name the same value ("", "[]", "{}") share one pass.
  std::vector<TJsonStreamScanner::TStep> steps;
  std::string dataItem = item;
  if (TJsonStreamScanner::PathSteps(item, steps)) {
    dataItem = "\x01";
    for (const auto& step : steps) dataItem += step.Index ? "^" + std::to_string(step.Position) : "|" + step.Name;
  }
  {
    std::lock_guard<std::mutex> g(gCacheLock);
    for (const TCached& c : gCache)
      if (c.FileName == fileName && c.DataItem == dataItem && c.Stamp == stamp) return c.Reader;
  }
  auto reader = std::make_shared<TStreamedJsonObjectReader>(fileName, item, work);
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
