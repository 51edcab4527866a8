#pragma once
// A whole JSON document: one record, parsed at once. Text that fails to
// parse gets one repair attempt (RepairJsonText).
#include "json/JsonObjectReader.h"

class TWholeJsonObjectReader : public TJsonObjectReader {
 public:
  explicit TWholeJsonObjectReader(const std::string& fileName);
  void CountRecords() override { FRecordCount = 1; }
  std::int64_t CurrentLineNo() override { return 1; }
  void ReadNext() override { ++FIndex; }
};

// The file's text with common wrappers removed: "data(...)", "#" comment
// lines, leading junk, an array wrapped in braces.
std::string RepairJsonText(const std::string& fileName);
