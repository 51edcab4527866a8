#include "json/MultipleLineJsonObjectReader.h"

#include "json/JsonFormatDetector.h"

namespace {
std::string_view TrimBlankEnd(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}
bool IsBlank(std::string_view s) { return TrimJsonText(s).empty(); }
bool IsClosing(std::string_view line) { return line == "}" || line == "},"; }
}  // namespace

TMultipleLineJsonObjectReader::TMultipleLineJsonObjectReader(const std::string& fileName)
    : TJsonObjectReader(fileName) {
  FLines.SetLineLimit(FRecordLimit);
  FLines.Open(fileName);
  FLines.Seek(0);
  CountRecords();
  ReadNext();
  ParseFirstRecord();
}

// Counts every record in one pass, so the count is exact whatever the
// objects' lengths.
void TMultipleLineJsonObjectReader::CountRecords() {
  Reset();
  std::int64_t n = 0;
  while (Segment()) ++n;
  FRecordCount = n;
  Reset();
}

void TMultipleLineJsonObjectReader::Reset() {
  TJsonObjectReader::Reset();
  FLines.Reset();
  FHasLookAhead = false;
}

void TMultipleLineJsonObjectReader::ReadNext() {
  if (!Segment()) FCurrentText.clear();
  ++FIndex;
}

bool TMultipleLineJsonObjectReader::NextSignificantLine(std::string_view& line, std::int64_t& lineNo) {
  if (FHasLookAhead) {
    FHasLookAhead = false;
    line = FLookAhead;
    lineNo = FLookAheadLine;
    return true;
  }
  while (FLines.HasMoreLines()) {
    FLines.ReadLine();
    line = TrimBlankEnd(FLines.CurrentLine());
    if (IsBlank(line) || TJsonFormatDetector::IsCommentLine(TrimJsonText(line))) continue;
    lineNo = FLines.LinesRead();
    return true;
  }
  return false;
}

// An object runs from its line "{" to a closing line followed by the next
// "{" line or the end. A closing line followed by anything else ends the
// object only when the text so far is a whole object (else it was an inner
// brace at the margin); the lines that follow up to the next "{" line form
// a record of their own, which does not parse and is rejected rather than
// dropped. Comment lines inside an object are kept in its text.
bool TMultipleLineJsonObjectReader::Segment() {
  ClearCurrentText();
  FCurrentTooLong = false;
  FObjectLines = 0;
  std::string_view line;
  std::int64_t lineNo = 0;
  if (!NextSignificantLine(line, lineNo)) return false;
  FCurrentLine = lineNo;
  const bool object = line == "{";
  auto add = [&](std::string_view l) {
    ++FObjectLines;
    // "}," closes the object; its comma belongs to no record.
    if (l == "},") l = "}";
    if (FLines.LineTooLong() || (FRecordLimit > 0 && static_cast<std::int64_t>(FCurrentText.size() + l.size()) >
                                                         FRecordLimit)) {
      // Only the head of an over-long object is kept; it is rejected whole.
      if (!FCurrentTooLong && FCurrentText.size() < TBlockTextReader::kLongLineHead)
        FCurrentText.append(l.substr(0, TBlockTextReader::kLongLineHead - FCurrentText.size()));
      FCurrentTooLong = true;
    }
    if (FCurrentTooLong) return;
    FCurrentText.append(l);
    FCurrentText += "\r\n";
  };
  add(line);
  bool closing = IsClosing(line);
  while (true) {
    if (closing) {
      std::int64_t nextNo = 0;
      if (!NextSignificantLine(line, nextNo)) break;
      bool ends = line == "{";
      if (!ends && object && !FCurrentTooLong) {
        try {
          ends = FCheckDoc.ParseBorrowed(FCurrentText) && FCheckDoc.TrailingStart() == FCurrentText.size();
        } catch (const std::exception&) {
          ends = false;
        }
      }
      if (ends) {
        FLookAhead.assign(line);
        FLookAheadLine = nextNo;
        FHasLookAhead = true;
        break;
      }
    } else {
      if (!FLines.HasMoreLines()) break;
      FLines.ReadLine();
      line = TrimBlankEnd(FLines.CurrentLine());
      if (!object && line == "{") {
        FLookAhead.assign(line);
        FLookAheadLine = FLines.LinesRead();
        FHasLookAhead = true;
        break;
      }
    }
    add(line);
    closing = object && IsClosing(line);
  }
  return true;
}
