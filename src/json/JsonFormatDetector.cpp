#include "json/JsonFormatDetector.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "infra/FileHandle.h"
#include "json/BlockTextReader.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"
#include "json/MultipleLineJsonObjectReader.h"
#include "json/OneLineJsonObjectReader.h"
#include "json/TextFileUtil.h"
#include "json/WholeJsonObjectReader.h"

namespace {
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

constexpr std::size_t kProbe = 64 * 1024;
// Bigger than any real record: layouts are judged within this much text.
constexpr std::size_t kDocumentProbe = 16u << 20;
constexpr int kLookLines = 10;

bool IsBom(const char* p, const char* end) { return end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0; }

// The head of a file in a byte encoding; empty for UTF-16 files, whose
// lines the raw bytes do not show.
std::string ReadProbe(const std::string& fileName) {
  const std::string bom = ReadBom(fileName);
  if (bom == "\xFF\xFE" || bom == "\xFE\xFF") return {};
  if (IsCompressedFile(fileName)) return ReadOriginalHead(fileName, kProbe);
  std::ifstream in(fileName, std::ios::binary);
  std::string head(kProbe, '\0');
  in.read(head.data(), static_cast<std::streamsize>(kProbe));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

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

// Offset of the first CR or LF from the given one, or the file's size.
std::int64_t LineEnd(const TFileHandle& f, std::int64_t at) {
  std::string buf(1u << 20, '\0');
  for (;;) {
    const std::size_t n = f.ReadAt(buf.data(), buf.size(), at);
    if (n == 0) return at;
    for (std::size_t i = 0; i < n; ++i)
      if (buf[i] == '\n' || buf[i] == '\r') return at + static_cast<std::int64_t>(i);
    at += static_cast<std::int64_t>(n);
  }
}

// Whether anything but blanks follows the given offset.
bool MoreText(const TFileHandle& f, std::int64_t at) {
  std::string buf(1u << 20, '\0');
  for (;;) {
    const std::size_t n = f.ReadAt(buf.data(), buf.size(), at);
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

}  // namespace

bool TJsonFormatDetector::IsCommentLine(std::string_view text) {
  return StartsWith(text, "#") || StartsWith(text, "//") || (StartsWith(text, "/*") && EndsWith(text, "*/"));
}

bool TJsonFormatDetector::IsOneObjectPerLine(const std::string& fileName) {
  const std::int64_t start = LongFirstLine(ReadProbe(fileName));
  // Offsets into a compressed file mean nothing: its lines are read below.
  if (start >= 0 && !IsCompressedFile(fileName)) {
    TFileHandle f(fileName, std::nothrow);
    char first = 0;
    f.ReadAt(&first, 1, start);
    if (first != '{') return false;
    const std::int64_t end = LineEnd(f, start);
    // One object line alone is a whole document; a damaged one followed by
    // more lines is judged with them below.
    if (!MoreText(f, end)) return false;
  }
  TBlockTextReader reader;
  // A line this long is judged by its head; none is held whole to look at.
  if (reader.LineLimit() == 0 || reader.LineLimit() > static_cast<std::int64_t>(kDocumentProbe))
    reader.SetLineLimit(kDocumentProbe);
  reader.SetSkipLongLines(false);
  reader.Open(fileName);
  reader.Seek(0);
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
    if (line.empty() || IsCommentLine(line)) continue;
    if (objects + others == 0 && line.front() == '[') return false;
    if (line.front() == '{' && (EndsWith(line, "}") || EndsWith(line, "},")))
      ++objects;
    else
      ++others;
  }
  reader.Close();
  if (others == 0) return objects != 1;
  if (objects == 0 || objects < others) return false;
  // A document that breaks its records over lines the same way parses
  // whole; object lines with damage among them do not.
  return !IsOneDocument(fileName);
}

bool TJsonFormatDetector::IsOneDocument(const std::string& fileName) {
  const std::string bom = ReadBom(fileName);
  if (bom == "\xFF\xFE" || bom == "\xFE\xFF") {
    try {
      TdwsJSONDocumentPtr doc = ParseFile(fileName);
      return doc && doc->TrailingStart() == doc->Text().size();
    } catch (const std::exception&) {
      return false;
    }
  }
  std::string head;
  bool whole = true;
  if (IsCompressedFile(fileName)) {
    // Its original text, not the compressed bytes.
    head = ReadOriginalHead(fileName, kDocumentProbe + 1);
    whole = head.size() <= kDocumentProbe;
    if (!whole) head.resize(kDocumentProbe);
  } else {
    std::ifstream in(fileName, std::ios::binary);
    head.resize(kDocumentProbe);
    in.read(head.data(), static_cast<std::streamsize>(kDocumentProbe));
    head.resize(static_cast<std::size_t>(in.gcount()));
    whole = !in.eof() ? in.peek() == std::char_traits<char>::eof() : true;
  }
  std::string_view text = head;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TdwsJSONDocument doc;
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

bool TJsonFormatDetector::IsMultipleLineObjects(const std::string& fileName) {
  // A first line that long is not "{".
  if (LongFirstLine(ReadProbe(fileName)) >= 0) return false;
  TBlockTextReader reader;
  // A line this long is judged by its head; none is held whole to look at.
  if (reader.LineLimit() == 0 || reader.LineLimit() > static_cast<std::int64_t>(kDocumentProbe))
    reader.SetLineLimit(kDocumentProbe);
  reader.SetSkipLongLines(false);
  reader.Open(fileName);
  reader.Seek(0);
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
    std::string_view line = TrimRight(reader.CurrentLine());
    while (first && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (IsCommentLine(TrimJsonText(line))) continue;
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

bool TJsonFormatDetector::FirstLineIsArray(const std::string& fileName) {
  const std::string head = ReadProbe(fileName);
  if (head.size() == kProbe && head.find_first_of("\r\n") == std::string::npos) {
    const std::string_view start = TrimJsonText(head);
    return !start.empty() && start.front() == '[';
  }
  const std::string first = ReadFirstLine(fileName);
  const std::string_view line = TrimJsonText(first);
  return !line.empty() && line.front() == '[';
}

std::unique_ptr<TJsonObjectReader> TJsonFormatDetector::CreateReader(const std::string& fileName,
                                                                     const TWorkControl* work) {
  if (IsOneObjectPerLine(fileName)) return std::make_unique<TOneLineJsonObjectReader>(fileName);
  if (IsMultipleLineObjects(fileName)) return std::make_unique<TMultipleLineJsonObjectReader>(fileName);
  return std::make_unique<TWholeJsonObjectReader>(fileName, work);
}
