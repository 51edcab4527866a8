/*
 * Tests how the format detector picks a reader for a file (one object per line, objects spread
 * over several lines, or one whole document) and what the chosen reader then reports. LayoutOf
 * tells the layouts apart by the reader's dynamic type and treats any other reader as
 * whole-document. Records resets a reader and collects the text of each record in order. Further
 * tests cover very long first lines, UTF-16 input, going to a record by index, the whole-document
 * reader's errors, a damaged first record, comment lines, and how the node cache shares readers
 * and pushes out the oldest.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "TestFiles.h"
#include "json/JsonFormatDetector.h"
#include "json/JsonNodeCache.h"
#include "json/MultipleLineJsonObjectReader.h"
#include "json/OneLineJsonObjectReader.h"
#include "json/WholeJsonObjectReader.h"

namespace {

enum TLayout { lyLines, lyMulti, lyWhole };

TLayout LayoutOf(const TJsonObjectReader& r) {
  if (dynamic_cast<const TOneLineJsonObjectReader*>(&r)) return lyLines;
  if (dynamic_cast<const TMultipleLineJsonObjectReader*>(&r)) return lyMulti;
  // Any reader that is neither of the two line readers counts as a whole-document reader.
  return lyWhole;
}

std::vector<std::string> Records(TJsonObjectReader& r) {
  std::vector<std::string> texts;
  // Resetting first makes the walk start at the first record, even after FirstValue or RecordCount
  // has been called.
  r.Reset();
  while (r.HasMoreRecords()) {
    r.ReadNext();
    texts.push_back(r.CurrentText());
  }
  return texts;
}

TEST(JsonLayout, DetectsLayoutAndCountsRecords) {
  TTempFolder dir;
  const struct {
    const char* Text;
    TLayout Layout;
    std::int64_t Records;
    const char* First;
  } cases[] = {
      {"{\"a\":1}", lyWhole, 1, R"({"a":1})"},
      {"{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n", lyLines, 3, R"({"a":1})"},
      // Blank lines are not records and do not break detection.
      {"{\"a\":1}\n{\"a\":2}\n\n{\"a\":3}\n\n", lyLines, 3, R"({"a":1})"},
      {"# c1\n# c2\n{\"a\":1}\n{\"a\":2}\n", lyLines, 2, R"({"a":1})"},
      {"\xEF\xBB\xBF{\"a\":1}\n{\"a\":2}\n", lyLines, 2, R"({"a":1})"},
      {"{\"a\":1}\r{\"a\":2}\r \xEF\xBB\xBF\t\r\n{\"a\":3}", lyLines, 3, R"({"a":1})"},
      {"{\"a\":1},\n{\"a\":2}\n", lyLines, 2, nullptr},
      {"# only\n# comments\n", lyLines, 0, nullptr},
      {"{\n \"a\": 1\n},\n{\n \"a\": 2,\n \"b\": 3\n}\n", lyMulti, 2, "{\"a\":1}"},
      // Objects of different lengths: every one is counted.
      {"{\n\"a\":1\n}\n{\n\"a\":2,\n\"b\":[\n1,\n2\n]\n}\n\n// note\n{\n\"a\":3\n}\n", lyMulti, 3, "{\"a\":1}"},
      {"# head\n{\n\"a\":1\n}\n{\n\"a\":2\n}\n", lyMulti, 2, "{\"a\":1}"},
      // Objects after a whole document are further records, not cut off.
      {"  {\n \"a\": 1\n  },\n  {\n \"a\": 2\n  }\n", lyWhole, 1, R"([{"a":1},{"a":2}])"},
      {"  {\n\"a\":1\n}\n{\n\"a\":2\n}\n", lyWhole, 1, R"([{"a":1},{"a":2}])"},
      {"[{\"a\":1}]\n[{\"a\":2},{\"a\":3}]\n// end\n", lyWhole, 1, R"([{"a":1},{"a":2},{"a":3}])"},
      // One damaged line among object lines stays a damaged record.
      {"{\"a\":1}\n{\"a\":2} x\n{\"a\":3}\n{\"a\":4}\n", lyLines, 4, R"({"a":1})"},
      {"{\"a\":1}\n{\"a\":", lyLines, 2, R"({"a":1})"},
      {"{\"a\":{\"b\":1}\n}\n", lyWhole, 1, R"({"a":{"b":1}})"},
      {"[\n{\"a\":1},\n{\"a\":2}\n]\n", lyWhole, 1, R"([{"a":1},{"a":2}])"},
      {"data({\"a\":1})", lyWhole, 1, R"({"a":1})"},
      {"# header\n{\"a\":[1,2]}", lyWhole, 1, R"({"a":[1,2]})"},
      {"junk {\"a\":1}", lyWhole, 1, R"({"a":1})"},
      {"{ [1,2] }", lyWhole, 1, "[1,2]"},
      {"[1,2]", lyWhole, 1, "[1,2]"},
      {"[\n1,2\n]", lyWhole, 1, "[1,2]"},
      {"\xEF\xBB\xBF[\n{\"a\":1}\n]", lyWhole, 1, R"([{"a":1}])"},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string text = c.Text;
    // Each case writes its own file, f0.json, f1.json and so on, so no case overwrites an earlier
    // one.
    const std::string path = dir.Write(std::string("f").append(std::to_string(i++)).append(".json"), text);
    std::unique_ptr<TJsonObjectReader> reader;
    ASSERT_NO_THROW(reader = TJsonFormatDetector::CreateReader(path)) << text;
    EXPECT_EQ(LayoutOf(*reader), c.Layout) << text;
    EXPECT_EQ(reader->RecordCount(), c.Records) << text;
    // Cases with a null First do not check the first value.
    if (c.First) {
      ASSERT_NE(reader->FirstValue(), nullptr) << text;
      EXPECT_EQ(reader->FirstValue()->ToString(), c.First) << text;
    }
    // A whole document is one record, so only the two line readers are walked.
    if (c.Layout != lyWhole) {
      EXPECT_EQ(static_cast<std::int64_t>(Records(*reader).size()), c.Records) << text;
    }
  }
}

TEST(JsonLayout, LongFirstLinesAreJudgedLikeShortOnes) {
  TTempFolder dir;
  std::string members;
  // 5000 members push the object past 70000 bytes, which the assertion below makes sure of.
  for (int i = 0; i < 5000; ++i)
    members.append(i ? ",\"k" : "\"k").append(std::to_string(i)).append("\":\"some text\"");
  const std::string obj = "{" + members + "}";
  ASSERT_GT(obj.size(), 70000u);
  const struct {
    std::string Text;
    TLayout Layout;
    bool Array;
  } cases[] = {
      {obj, lyWhole, false},
      {"\xEF\xBB\xBF " + obj + "  \n\n", lyWhole, false},
      {"[" + obj + "," + obj + "]", lyWhole, true},
      {obj + "\n" + obj + "\n", lyLines, false},
      {obj + " x\n" + obj + "\n", lyLines, false},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string path = dir.Write(std::string("long").append(std::to_string(i++)).append(".json"), c.Text);
    std::unique_ptr<TJsonObjectReader> reader;
    ASSERT_NO_THROW(reader = TJsonFormatDetector::CreateReader(path)) << i;
    EXPECT_EQ(LayoutOf(*reader), c.Layout) << i;
    // Even though it is very long, no first line here is taken as the start of a multi-line
    // object.
    EXPECT_FALSE(TJsonFormatDetector::IsMultipleLineObjects(path)) << i;
    EXPECT_EQ(TJsonFormatDetector::FirstLineIsArray(path), c.Array) << i;
  }
}

TEST(JsonLayout, Utf16LinesAreRead) {
  TTempFolder dir;
  auto le = TJsonFormatDetector::CreateReader(dir.Write("le.json", Utf16("{\"a\":1}\r\n{\"a\":2}\r\n", false, true)));
  ASSERT_NE(le->FirstValue(), nullptr);
  EXPECT_EQ(le->FirstValue()->ToString(), R"({"a":1})");
  EXPECT_EQ(Records(*le), (std::vector<std::string>{R"({"a":1})", R"({"a":2})"}));
  auto whole = TJsonFormatDetector::CreateReader(dir.Write("be.json", Utf16("[\n{\"a\":\"x\"}\n]", true, true)));
  EXPECT_EQ(whole->FirstValue()->ToString(), R"([{"a":"x"}])");
}

TEST(JsonLayout, MultiLineRecordsAndGotoRecord) {
  TTempFolder dir;
  auto r = TJsonFormatDetector::CreateReader(dir.Write("m.json", "{\n\"a\":1\n},\n// c\n{\n\"a\":2\n}\n{\n\"a\":3\n}"));
  ASSERT_TRUE(r->IsMultiRecord());
  // GotoRecord counts from 0, and the text comes back with CRLF line ends whatever the file used.
  r->GotoRecord(2);
  EXPECT_EQ(r->CurrentText(), "{\r\n\"a\":3\r\n}\r\n");
  r->GotoRecord(0);
  EXPECT_EQ(r->CurrentText(), "{\r\n\"a\":1\r\n}\r\n");
  EXPECT_EQ(r->CurrentLineNo(), 5);
}

TEST(JsonLayout, WholeDocumentRefusalsAndRepairFailures) {
  TTempFolder dir;
  // Valid documents are never refused, however their lines break.
  EXPECT_NO_THROW(TWholeJsonObjectReader(dir.Write("two.json", "[1,\n2]")));
  EXPECT_NO_THROW(TWholeJsonObjectReader(dir.Write("arr.json", "[{\"a\":1}\n]")));
  const std::string after = dir.Write("after.json", "{\"a\":1}\n  [1]");
  try {
    TWholeJsonObjectReader r(after);
    FAIL() << "accepted";
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "File \"" + after +
                                         "\": text after the JSON document at line 2, column 3. It is neither JSON "
                                         "objects nor arrays of objects.");
  }
  EXPECT_NO_THROW(TWholeJsonObjectReader(dir.Write("obj.json", "{\"a\":\n1}")));
  try {
    TWholeJsonObjectReader r(dir.Write("bad.json", "{\"a\":tru}"));
    FAIL() << "accepted";
  } catch (const EError& e) {
    // The parse error keeps the parser's own message, with no file name added.
    EXPECT_EQ(std::string(e.what()), "Invalid immediate value, at line 1, col 9");
  }
}

TEST(JsonLayout, DamagedFirstRecordCostsOnlyItself) {
  TTempFolder dir;
  // The damaged first line still counts as a record, but FirstValue comes from the second line.
  auto r = TJsonFormatDetector::CreateReader(dir.Write("e.json", "{\"a\":}\n{\"a\":1}\n"));
  ASSERT_NE(r->FirstValue(), nullptr);
  EXPECT_EQ(r->FirstValue()->ToString(), R"({"a":1})");
  EXPECT_EQ(r->RecordCount(), 2);
  // When every record is damaged, choosing a reader raises the parse error.
  EXPECT_THROW(TJsonFormatDetector::CreateReader(dir.Write("all.json", "{\"a\":}\n{\"b\":}\n")), EdwsJSONParseError);
}

TEST(JsonLayout, CommentLinesAndFirstLineArray) {
  for (const char* s : {"# x", "// x", "/* x */"}) EXPECT_TRUE(TJsonFormatDetector::IsCommentLine(s)) << s;
  for (const char* s : {" # x", "/* x", "{}"}) EXPECT_FALSE(TJsonFormatDetector::IsCommentLine(s)) << s;
  TTempFolder dir;
  EXPECT_TRUE(TJsonFormatDetector::FirstLineIsArray(dir.Write("a.json", "  [1,\n2]")));
  EXPECT_FALSE(TJsonFormatDetector::FirstLineIsArray(dir.Write("o.json", "{}")));
}

TEST(JsonNodeCache, SharesReadersAndPushesOutTheOldest) {
  TJsonNodeCache::Clear();
  TTempFolder dir;
  std::vector<std::string> files;
  for (int i = 0; i < 22; ++i)
    files.push_back(dir.Write(std::string("c").append(std::to_string(i)).append(".json"),
                              std::string("{\"i\":").append(std::to_string(i)).append("}")));
  // The same file gives back the same shared reader.
  auto first = TJsonNodeCache::GetReader(files[0]);
  EXPECT_EQ(TJsonNodeCache::GetReader(files[0]), first);
  // After 22 files the cache holds 21, and the file read first is the one pushed out.
  for (int i = 1; i < 22; ++i) TJsonNodeCache::GetReader(files[i]);
  EXPECT_EQ(TJsonNodeCache::Count(), 21u);
  EXPECT_FALSE(TJsonNodeCache::Contains(files[0]));
  EXPECT_TRUE(TJsonNodeCache::Contains(files[1]));
  // The pushed-out reader stays usable for whoever holds it.
  EXPECT_EQ(first->FirstValue()->ToString(), "{\"i\":0}");
  // A changed file gets a new reader.
  auto before = TJsonNodeCache::GetReader(files[5]);
  // Rewriting the file changes it on disk, so GetReader builds a new reader instead of returning
  // the kept one.
  dir.Write("c5.json", "{\"i\":55}");
  auto after = TJsonNodeCache::GetReader(files[5]);
  EXPECT_NE(before, after);
  EXPECT_EQ(after->FirstValue()->ToString(), "{\"i\":55}");
  // Clearing at the end leaves the cache empty for later tests.
  TJsonNodeCache::Clear();
}

}  // namespace
