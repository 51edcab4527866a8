#include "json/JsonFileProbe.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "infra/Exception.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"
#include "json/FileLineCountCache.h"
#include "json/JsonFormatDetector.h"
#include "json/BlockTextReader.h"
#include "json/TextFileUtil.h"
#include "json/TxtFileLineCounter.h"

namespace {
std::string_view ProbeTrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}
bool ProbeEndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

constexpr std::size_t kProbe = 64 * 1024;
// Bigger than any real record: layouts are judged within this much text.
constexpr std::size_t kDocumentProbe = 16u << 20;
constexpr int kLookLines = 10;

bool IsBom(const char* p, const char* end) { return end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0; }
bool IsUtf16(const std::string& bom) { return bom == "\xFF\xFE" || bom == "\xFE\xFF"; }

// A first significant line longer than the probe (a minified document)
// would be decoded whole just to look at its ends; its bytes tell the same.
// Gives the offset of its first significant byte, or -1 when the line is
// short, a comment, or the file is UTF-16.
std::int64_t LongFirstLine(const std::string& head) {
  const char* b = head.data();
  const char* end = b + head.size();
  const char* p = b;
  while (p < end) {
    if (IsBom(p, end)) {
      p += 3;
      continue;
    }
    if (static_cast<unsigned char>(*p) > ' ') break;
    ++p;
  }
  if (p >= end || *p == '#' || *p == '/') return -1;
  for (const char* q = p; q < end; ++q)
    if (*q == '\n' || *q == '\r') return -1;
  return head.size() < kProbe ? -1 : p - b;
}

struct TKept {
  std::string FileName;
  TJsonFileLayout Layout;
};
constexpr std::size_t kMaxKept = 21;
std::mutex gProbeLock;
std::vector<TKept> gKept;

bool FindKept(const std::string& fileName, const std::string& stamp, TJsonFileLayout& layout) {
  std::lock_guard<std::mutex> g(gProbeLock);
  for (const TKept& k : gKept)
    if (k.FileName == fileName && k.Layout.Stamp == stamp) {
      layout = k.Layout;
      return true;
    }
  return false;
}

void Keep(const std::string& fileName, const TJsonFileLayout& layout) {
  TJsonFileLayout kept = layout;
  kept.LineCount = -1;
  kept.PreviewText.clear();
  std::lock_guard<std::mutex> g(gProbeLock);
  std::erase_if(gKept, [&](const TKept& k) { return k.FileName == fileName; });
  if (gKept.size() >= kMaxKept) gKept.erase(gKept.begin());
  gKept.push_back(TKept{fileName, std::move(kept)});
}

}  // namespace

TJsonFileProbe::TJsonFileProbe(const std::string& fileName) : FInput(std::make_unique<TRawInput>(fileName)) {
  const std::string head = Head(4);
  FBom = BomOfHead(head);
  FEncoding = FileEncodingNameOfHead(head);
}

TJsonFileProbe::~TJsonFileProbe() = default;

std::string TJsonFileProbe::Head(std::size_t n) {
  FInput->Rewind();
  std::string head(n, '\0');
  std::size_t have = 0;
  while (have < n) {
    const std::size_t got = FInput->Read(head.data() + have, n - have);
    if (got == 0) break;
    have += got;
  }
  head.resize(have);
  return head;
}

std::string TJsonFileProbe::ByteHead() { return IsUtf16(FBom) ? std::string() : Head(kProbe); }

// Offset of the first CR or LF from the given one, or the file's size.
std::int64_t TJsonFileProbe::LineEnd(std::int64_t at) const {
  std::string buf(1u << 20, '\0');
  for (;;) {
    const std::size_t n = FInput->ReadAt(buf.data(), buf.size(), at);
    if (n == 0) return at;
    for (std::size_t i = 0; i < n; ++i)
      if (buf[i] == '\n' || buf[i] == '\r') return at + static_cast<std::int64_t>(i);
    at += static_cast<std::int64_t>(n);
  }
}

// Whether anything but blanks follows the given offset.
bool TJsonFileProbe::MoreText(std::int64_t at) const {
  std::string buf(1u << 20, '\0');
  for (;;) {
    const std::size_t n = FInput->ReadAt(buf.data(), buf.size(), at);
    if (n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (IsBom(buf.data() + i, buf.data() + n)) {
        i += 2;
        continue;
      }
      if (static_cast<unsigned char>(buf[i]) > ' ') return true;
    }
    at += static_cast<std::int64_t>(n);
  }
}

bool TJsonFileProbe::OneObjectPerLine() {
  const std::int64_t start = LongFirstLine(ByteHead());
  // Offsets into a compressed file mean nothing: its lines are read below.
  if (start >= 0 && !FInput->Compressed()) {
    char first = 0;
    FInput->ReadAt(&first, 1, start);
    if (first != '{') return false;
    // One object line alone is a whole document; a damaged one followed by
    // more lines is judged with them below.
    if (!MoreText(LineEnd(start))) return false;
  }
  TBlockTextReader reader;
  reader.OpenLook(*FInput, FBom);
  // The first lines are judged together: one damaged line among object
  // lines is a damaged record, not a sign of another layout.
  int objects = 0;
  int others = 0;
  while (reader.HasMoreLines() && objects + others < kLookLines) {
    reader.ReadLine();
    const std::string_view line = TrimJsonText(reader.CurrentLine());
    if (reader.LineTooLong()) {
      // Its end is out of sight: an over-long record when it starts like
      // one, and then the lines after it count too. Anything else (one
      // endless line) is not looked at further.
      if (line.empty() || line.front() != '{') {
        ++others;
        break;
      }
      ++objects;
      reader.PassLongLine();
      continue;
    }
    if (line.empty() || TJsonFormatDetector::IsCommentLine(line)) continue;
    if (objects + others == 0 && line.front() == '[') return false;
    if (line.front() == '{' && (ProbeEndsWith(line, "}") || ProbeEndsWith(line, "},")))
      ++objects;
    else
      ++others;
  }
  if (others == 0) return objects != 1;
  if (objects == 0 || objects < others) return false;
  // A document that breaks its records over lines the same way parses
  // whole; object lines with damage among them do not.
  return !OneDocument();
}

bool TJsonFileProbe::OneDocument() {
  TdwsJSONDocument doc;
  if (IsUtf16(FBom)) {
    // The whole text: its bytes cannot be cut anywhere.
    try {
      FInput->Rewind();
      std::string bytes;
      std::string buf(1u << 20, '\0');
      while (const std::size_t got = FInput->Read(buf.data(), buf.size())) bytes.append(buf, 0, got);
      if (!doc.ParseOwned(DecodeDocumentText(bytes))) return false;
      return doc.TrailingStart() == doc.Text().size();
    } catch (const std::exception&) {
      return false;
    }
  }
  // Its original text, not the compressed bytes.
  std::string head = Head(kDocumentProbe + 1);
  const bool whole = head.size() <= kDocumentProbe;
  if (!whole) head.resize(kDocumentProbe);
  std::string_view text = head;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  doc.SetLazyElements(true);
  try {
    if (!doc.ParseBorrowed(text)) return false;
  } catch (const EdwsJSONParseError& e) {
    // A value running past the head of a large file may well be whole.
    return !whole && e.Offset >= text.size();
  } catch (const std::exception&) {
    return false;
  }
  return doc.TrailingStart() == text.size();
}

bool TJsonFileProbe::MultipleLineObjects() {
  // A first line that long is not "{".
  if (LongFirstLine(ByteHead()) >= 0) return false;
  TBlockTextReader reader;
  reader.OpenLook(*FInput, FBom);
  // Looks as far as the end of the first object, however many lines it
  // has, up to a size no real record reaches.
  std::size_t bytes = 0;
  bool first = true;
  bool afterClose = false;
  while (reader.HasMoreLines() && bytes < kDocumentProbe) {
    reader.ReadLine();
    if (reader.LineTooLong()) {
      // Not the "{" that opens such a file; inside an object, a long line.
      if (first) return false;
      reader.PassLongLine();
      afterClose = false;
      continue;
    }
    bytes += reader.CurrentLine().size() + 1;
    std::string_view line = ProbeTrimRight(reader.CurrentLine());
    while (first && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (TJsonFormatDetector::IsCommentLine(TrimJsonText(line))) continue;
    if (afterClose && TrimJsonText(line).empty()) continue;
    if (first) {
      if (line != "{") return false;
      first = false;
      continue;
    }
    if (afterClose) {
      if (line == "{") return true;
      afterClose = false;
    }
    if (line == "}" || line == "},") afterClose = true;
  }
  return false;
}

bool TJsonFileProbe::FirstLineIsArray() {
  const std::string head = ByteHead();
  if (head.size() == kProbe && head.find_first_of("\r\n") == std::string::npos) {
    const std::string_view start = TrimJsonText(head);
    return !start.empty() && start.front() == '[';
  }
  TBlockTextReader reader;
  reader.OpenLook(*FInput, FBom);
  reader.ReadLine();
  const std::string_view line = TrimJsonText(reader.CurrentLine());
  return !line.empty() && line.front() == '[';
}

TJsonFileLayout TJsonFileProbe::Look() {
  TJsonFileLayout layout;
  layout.Size = FInput->FileSize();
  layout.Compressed = FInput->Compressed();
  layout.EncodingName = FEncoding;
  layout.FirstLineIsArray = FirstLineIsArray();
  layout.OneObjectPerLine = OneObjectPerLine();
  layout.MultipleLineObjects = MultipleLineObjects();
  return layout;
}

TJsonFileLayout TJsonFileProbe::Layout(const std::string& fileName) {
  const std::string stamp = FileStampText(fileName);
  TJsonFileLayout layout;
  if (FindKept(fileName, stamp, layout)) return layout;
  layout = TJsonFileProbe(fileName).Look();
  layout.Stamp = stamp;
  Keep(fileName, layout);
  return layout;
}

TJsonFileLayout TJsonFileProbe::LayoutWithPreview(const std::string& fileName, const TWorkControl* work) {
  const std::string stamp = FileStampText(fileName);
  TJsonFileProbe probe(fileName);
  // Counted first: the long part, which the user may cancel.
  std::int64_t lines = 0;
  if (!TFileLineCountCache::Find(fileName, stamp, lines)) {
    lines = TTxtFileLineCounter::CountLines(*probe.FInput, probe.FEncoding, work);
    TFileLineCountCache::Remember(fileName, stamp, lines);
  }
  TJsonFileLayout layout;
  if (!FindKept(fileName, stamp, layout)) {
    layout = probe.Look();
    layout.Stamp = stamp;
    Keep(fileName, layout);
  }
  layout.LineCount = lines;
  layout.PreviewText = GetPreviewText(*probe.FInput, lines);
  return layout;
}

void TJsonFileProbe::Forget() {
  std::lock_guard<std::mutex> g(gProbeLock);
  gKept.clear();
}
