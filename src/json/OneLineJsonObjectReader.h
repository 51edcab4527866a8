#pragma once
// JSON Lines: every non-blank line is one record. Comment lines starting
// with "#" at the top of the file are not records.
#include "json/BlockTextReader.h"
#include "json/JsonObjectReader.h"

class TOneLineJsonObjectReader : public TJsonObjectReader {
 public:
  // Parses the first record; its parse error propagates.
  explicit TOneLineJsonObjectReader(const std::string& fileName);
  void CountRecords() override;
  std::int64_t CurrentLineNo() override { return FLines.LinesRead(); }
  bool IsMultiRecord() const override { return true; }
  void Reset() override;
  void ReadNext() override;
  std::int64_t CommentLines() const { return FCommentLines; }

 private:
  static std::int64_t CountRawRecords(const std::string& fileName, std::int64_t& commentLines, std::int64_t limit);
  TBlockTextReader FLines;
  std::int64_t FCommentLines = 0;
};
