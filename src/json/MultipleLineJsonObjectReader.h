#pragma once
// Objects one after another, each opening with a line "{" and closing with
// a line "}" or "},".
#include "json/BlockTextReader.h"
#include "json/JsonObjectReader.h"

class TMultipleLineJsonObjectReader : public TJsonObjectReader {
 public:
  explicit TMultipleLineJsonObjectReader(const std::string& fileName);
  void CountRecords() override;
  std::int64_t CurrentLineNo() override { return FLines.LinesRead(); }
  bool IsMultiRecord() const override { return true; }
  void Reset() override;
  void ReadNext() override;
  std::int64_t ObjectLineCount() const { return FObjectLines; }

 private:
  // The next record's text; false at the end of the file.
  bool Segment();
  // The next line that is not blank or a comment, the look-ahead first.
  bool NextSignificantLine(std::string_view& line, std::int64_t& lineNo);
  TBlockTextReader FLines;
  std::int64_t FObjectLines = 0;
  // A line read past the end of the previous record.
  bool FHasLookAhead = false;
  std::string FLookAhead;
  std::int64_t FLookAheadLine = 0;
  TdwsJSONDocument FCheckDoc;
};
