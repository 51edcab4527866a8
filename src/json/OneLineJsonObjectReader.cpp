#include "json/OneLineJsonObjectReader.h"

#include <cstring>
#include <memory>
#include <optional>

#include "infra/FileHandle.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

TOneLineJsonObjectReader::TOneLineJsonObjectReader(const std::string& fileName) : TJsonObjectReader(fileName) {
  FLines.SetLineLimit(FRecordLimit);
  FLines.Open(fileName);
  FLines.SetEncoding(GetFileEncodingName(fileName));
  FLines.Seek(0);
  CountRecords();
  ReadNext();
  ParseFirstRecord();
}

// Exact: one pass over the lines, skipping blank ones and the leading
// comment lines, so that no record is lost and none is invented.
void TOneLineJsonObjectReader::CountRecords() {
  FCommentLines = 0;
  const std::string& enc = FLines.EncodingName();
  if (enc != kEncodingUnicode && enc != kEncodingUnicodeBE) {
    // Byte encodings keep CR, LF, blanks and "#" as single ASCII bytes, so
    // the raw bytes tell the same as the decoded lines, only faster.
    FRecordCount = CountRawRecords(FFileName, FCommentLines, FRecordLimit);
    Reset();
    return;
  }
  FLines.Reset();
  std::int64_t records = 0;
  bool leading = true;
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    const std::string_view line = TrimJsonText(FLines.CurrentLine());
    if (line.empty() && !FLines.LineTooLong()) continue;
    if (leading && !line.empty() && line.front() == '#') {
      ++FCommentLines;
      continue;
    }
    leading = false;
    ++records;
  }
  FRecordCount = records;
  Reset();
}

std::int64_t TOneLineJsonObjectReader::CountRawRecords(const std::string& fileName, std::int64_t& commentLines,
                                                       std::int64_t limit) {
  // Plain files are read as they are; compressed ones through their stream.
  std::unique_ptr<TRawInput> stream;
  if (IsCompressedFile(fileName)) stream = std::make_unique<TRawInput>(fileName);
  std::optional<TFileHandle> file;
  if (!stream) file.emplace(fileName);
  constexpr std::size_t kChunk = 4u << 20;
  std::unique_ptr<char[]> buf(new char[kChunk]);
  std::int64_t records = 0;
  bool leading = true;
  bool content = false;  // the current line has a character above blank
  char first = 0;
  // Bytes of the current line: one over the limit is a record (rejected)
  // whatever it holds. Counted on the raw bytes, as the line reader counts
  // a byte encoding's text.
  std::int64_t lineBytes = 0;
  auto endLine = [&] {
    const bool tooLong = limit > 0 && lineBytes > limit;
    lineBytes = 0;
    if (tooLong && !content) {
      leading = false;
      ++records;
    } else if (content) {
      if (leading && first == '#') {
        ++commentLines;
      } else {
        leading = false;
        ++records;
      }
    }
    content = false;
  };
  for (;;) {
    const std::size_t got = stream ? stream->Read(buf.get(), kChunk) : file->Read(buf.get(), kChunk);
    if (got == 0) break;
    const char* p = buf.get();
    const char* end = p + got;
    while (p < end) {
      if (content) {
        // Jump to the end of the line.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
        if (cr) stop = cr;
        lineBytes += stop - p;
        if (stop == end) {
          p = end;
          break;
        }
        endLine();
        p = stop + 1;
        continue;
      }
      if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;  // U+FEFF before the text is trimmed like a blank
        lineBytes += 3;
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(*p++);
      if (c == '\n' || c == '\r') {
        endLine();
      } else if (c > ' ') {
        ++lineBytes;
        content = true;
        first = static_cast<char>(c);
      } else {
        ++lineBytes;
      }
    }
  }
  endLine();
  return records;
}

void TOneLineJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  FLines.Reset();
}

void TOneLineJsonObjectReader::ReadNext() {
  ClearCurrentText();
  FCurrentTooLong = false;
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    const bool tooLong = FLines.LineTooLong();
    const std::string_view line = TrimJsonText(FLines.CurrentLine());
    if (line.empty() && !tooLong) continue;
    if (FIndex == 0 && !line.empty() && line.front() == '#') continue;
    FLines.TakeLine(FCurrentText, line);
    FCurrentTooLong = tooLong;
    FCurrentLine = FLines.LinesRead();
    break;
  }
  ++FIndex;
}
