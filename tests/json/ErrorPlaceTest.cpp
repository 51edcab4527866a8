// Parse errors keep their place as fields, and a repaired document's error
// is placed on the file's own lines.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"
#include "json/WholeJsonObjectReader.h"
#include "json/dwsJSON.h"

namespace {

TEST(ErrorPlace, ParserErrorCarriesLineColumnAndOffset) {
  try {
    ParseString("[1,\n  2,\n  x]");
    FAIL() << "no error";
  } catch (const EdwsJSONParseError& e) {
    EXPECT_EQ(e.Line, 3u);
    EXPECT_EQ(e.Offset, 12u);
    EXPECT_EQ(std::string(e.what()), e.Reason + ", at line 3, col " + std::to_string(e.Column) + " (offset 12)");
  }
}

TEST(ErrorPlace, RepairedDocumentErrorIsPlacedOnTheFileLines) {
  TTempFolder dir;
  // The braces around the array are dropped by the repair: its error would
  // otherwise be reported one line too early.
  const std::string path = dir.Write("wrapped.json", "{\n[ {\"a\":1},\n {\"a\": } ]\n}");
  TJsonNodeCache::Clear();
  try {
    TWholeJsonObjectReader reader(path);
    FAIL() << "no error";
  } catch (const EdwsJSONParseError& e) {
    EXPECT_EQ(e.FileName, path);
    EXPECT_EQ(e.Line, 3u) << e.what();
    EXPECT_EQ(e.Offset, 21u) << e.what();
    EXPECT_NE(std::string(e.what()).find(", at line 3, col " + std::to_string(e.Column) + " (offset 21)"),
              std::string::npos)
        << e.what();
  }
  // The reader passes the error on with its type.
  TJsonReader reader;
  reader.SetFileName(path);
  reader.DataItem = "[]";
  EXPECT_THROW(reader.Open(), EdwsJSONParseError);
}

TEST(ErrorPlace, TextAfterARepairedDocumentIsPlacedOnTheFile) {
  TTempFolder dir;
  // The junk before the object is cut by the repair; the place of "zzz"
  // still counts it.
  const std::string path = dir.Write("junk.json", "junk\n  {\"a\":1} zzz");
  try {
    TWholeJsonObjectReader reader(path);
    FAIL() << "no error";
  } catch (const EError& e) {
    EXPECT_NE(std::string(e.what()).find("text after the JSON document at line 2, column 11."), std::string::npos)
        << e.what();
  }
}

TEST(ErrorPlace, RepairKeepsWhereItsTextStood) {
  struct Case {
    const char* Text;
    const char* Repaired;
    std::size_t Start;
  } cases[] = {
      {"  {\n[1]}", "[1]", 4}, {"data([1])", "[1]", 5}, {"#c\n#d\n[1]", "[1]", 6}, {"junk {\"a\":1}", "{\"a\":1}", 5},
      {"[1]", "[1]", 0},
  };
  for (const Case& c : cases) {
    const TRepairedJsonText r = RepairDecodedJsonText(c.Text);
    EXPECT_EQ(r.Text, c.Repaired) << c.Text;
    EXPECT_EQ(r.Start, c.Start) << c.Text;
  }
}

}  // namespace
