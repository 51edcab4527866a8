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
  // Returns whether the object had any text; keeps it only when asked.
  bool Segment(bool keepText);
  TBlockTextReader FLines;
  std::int64_t FObjectLines = 0;
  bool FLookAhead = false;
};
