#include "json/OneLineJsonObjectReader.h"

#include "json/CharsetUtil.h"

TOneLineJsonObjectReader::TOneLineJsonObjectReader(const std::string& fileName) : TJsonObjectReader(fileName) {
  FLines.Open(fileName);
  FLines.SetEncoding(GetFileEncodingName(fileName));
  FLines.Seek(0);
  CountRecords();
  ReadNext();
  FFirstDoc = ParseString(TrimJsonText(FCurrentText), jdoOverwrite);
}

// Exact: one pass over the lines, skipping blank ones and the leading
// comment lines, so that no record is lost and none is invented.
void TOneLineJsonObjectReader::CountRecords() {
  FLines.Reset();
  FCommentLines = 0;
  std::int64_t records = 0;
  bool leading = true;
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    const std::string_view line = TrimJsonText(FLines.CurrentLine());
    if (line.empty()) continue;
    if (leading && line.front() == '#') {
      ++FCommentLines;
      continue;
    }
    leading = false;
    ++records;
  }
  FRecordCount = records;
  Reset();
}

void TOneLineJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  FLines.Reset();
}

void TOneLineJsonObjectReader::ReadNext() {
  FCurrentText.clear();
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    const std::string_view line = TrimJsonText(FLines.CurrentLine());
    if (line.empty()) continue;
    if (FIndex == 0 && line.front() == '#') continue;
    FCurrentText.assign(line);
    break;
  }
  ++FIndex;
}
