#include "json/MultipleLineJsonObjectReader.h"

#include "json/JsonFormatDetector.h"

namespace {
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}
bool IsBlank(std::string_view s) { return TrimJsonText(s).empty(); }
}  // namespace

TMultipleLineJsonObjectReader::TMultipleLineJsonObjectReader(const std::string& fileName)
    : TJsonObjectReader(fileName) {
  FLines.Open(fileName);
  FLines.Seek(0);
  CountRecords();
  ReadNext();
  FFirstDoc = ParseString(TrimJsonText(FCurrentText), jdoOverwrite);
}

// Counts every object in one pass, so the count is exact whatever the
// objects' lengths.
void TMultipleLineJsonObjectReader::CountRecords() {
  Reset();
  std::int64_t n = 0;
  while (FLines.HasMoreLines() || FLookAhead)
    if (Segment(false)) ++n;
  FRecordCount = n;
  Reset();
}

void TMultipleLineJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  FLines.Reset();
  FLookAhead = false;
}

void TMultipleLineJsonObjectReader::ReadNext() {
  Segment(true);
  ++FIndex;
}

bool TMultipleLineJsonObjectReader::Segment(bool keepText) {
  FCurrentText.clear();
  FObjectLines = 0;
  bool any = false;
  auto add = [&](std::string_view line) {
    ++FObjectLines;
    if (!any && !TrimJsonText(line).empty()) any = true;
    if (!keepText) return;
    FCurrentText.append(line);
    FCurrentText += "\r\n";
  };
  if (FLookAhead) {
    add("{");
    FObjectLines = 1;
    FLookAhead = false;
  } else {
    // Comment and blank lines before an object are not part of it.
    while (FLines.HasMoreLines()) {
      FLines.ReadLine();
      const std::string_view line = TrimRight(FLines.CurrentLine());
      if (IsBlank(line) || TJsonFormatDetector::IsCommentLine(TrimJsonText(line))) continue;
      add(line);
      break;
    }
  }
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    std::string_view line = TrimRight(FLines.CurrentLine());
    add(line);
    if (line == "}" || line == "},") {
      bool next = false;
      while (FLines.HasMoreLines()) {
        FLines.ReadLine();
        line = TrimRight(FLines.CurrentLine());
        if (IsBlank(line) || TJsonFormatDetector::IsCommentLine(line)) continue;
        next = true;
        break;
      }
      if (next && line == "{") {
        FLookAhead = true;
        break;
      }
      // Anything else after a closing line is dropped.
    }
  }
  return any;
}
