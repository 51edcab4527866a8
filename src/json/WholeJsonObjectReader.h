#pragma once
// A whole JSON document: one record, parsed at once. Text that fails to
// parse gets one repair attempt (RepairJsonText). More objects or arrays of
// objects after the document are read as further records; any other text
// after it fails the file rather than being cut off.
#include "json/JsonObjectReader.h"

class TWholeJsonObjectReader : public TJsonObjectReader {
 public:
  explicit TWholeJsonObjectReader(const std::string& fileName, const TWorkControl* work = nullptr);
  void CountRecords() override { FRecordCount = 1; }
  std::int64_t CurrentLineNo() override { return 1; }
  void ReadNext() override { ++FIndex; }

 private:
  // Joins the values that follow the document with it into one array of
  // records, or raises with the place of the first text that is none. For a
  // repaired document, fileText is the file's text and the document's text
  // stands at start of it, so that the place is the file's.
  void TakeFollowingValues(std::string_view fileText = {}, std::size_t start = 0);
};

// A document's text with common wrappers removed: "data(...)", "#" comment
// lines, leading junk, an array wrapped in braces. Text[k] stands at
// Start + k of the text it was made from.
struct TRepairedJsonText {
  std::string Text;
  std::size_t Start = 0;
};
TRepairedJsonText RepairDecodedJsonText(std::string_view decoded);
// The same for a file, decoded as a first parse decodes it.
std::string RepairJsonText(const std::string& fileName);
