/*
 * Exercises TJsonReader, which turns a JSON document or a file of consecutive JSON values into
 * named columns and string rows. Four settings shape the result: a data item path, a sub-level
 * depth, a record-on array and an array mode. The fixture writes the text into a temporary folder,
 * sets the four settings, then calls Open, and it keeps the reader between calls, so a later Open
 * re-reads the same object. Rows follows the conversion loop: GotoIndex(1) when there are rows,
 * then GetValue for each column and Next until HasNext is false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "infra/RttiUtil.h"
#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"

namespace {

using TRow = std::vector<std::string>;
using TRows = std::vector<TRow>;

// The defaults mean no data item, one level of members, no record-on array and the first item of
// each array.
struct TSetup {
  TSetup(std::string dataItem = "", int subLevel = 1, std::string recordOn = "", std::string mode = kUseFirstItem)
      : DataItem(std::move(dataItem)), SubLevel(subLevel), RecordOn(std::move(recordOn)), Mode(std::move(mode)) {}
  std::string DataItem;
  int SubLevel;
  std::string RecordOn;
  std::string Mode;
};

class JsonReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterJsonClasses(); }

  // Replacing FReader destroys the previous reader, so a reference returned by an earlier call is
  // invalid after the next one.
  TJsonReader& Open(const std::string& text, const TSetup& s, const std::string& name = "data.json") {
    FReader = std::make_unique<TJsonReader>();
    FReader->SetFileName(FDir.Write(name, text));
    FReader->DataItem = s.DataItem;
    FReader->SubLevel = s.SubLevel;
    FReader->RecordOn = s.RecordOn;
    FReader->ArrayDataMode = s.Mode;
    FReader->Open();
    return *FReader;
  }

  static TRow Columns(TJsonReader& r) {
    TRow names;
    for (int i = 0; i < r.ColumnCount(); ++i) names.push_back(r.GetColumnName(i));
    return names;
  }

  // The conversion loop: position on row 1, then convert and advance.
  static TRows Rows(TJsonReader& r) {
    TRows rows;
    // A reader with no rows is never positioned, and HasNext alone ends the loop.
    if (r.RowCount() > 0) r.GotoIndex(1);
    while (r.HasNext()) {
      TRow row;
      for (int i = 0; i < r.ColumnCount(); ++i) row.emplace_back(r.GetValue(i));
      rows.push_back(row);
      r.Next();
    }
    return rows;
  }

  TTempFolder FDir;
  std::unique_ptr<TJsonReader> FReader;
};

// SubLevel 1 keeps a nested object as JSON text, while 2 expands it into addr/city. In first-item
// mode an array gives only its first element; flat mode gives tags/0 and tags/1. A record-on array
// turns each element into a row that repeats the parent's values, and a record without it still
// gives one row with blanks. "^1" selects the element at index 1 counted from 0, and "a.it" names
// a nested record-on array.
TEST_F(JsonReaderTest, SettingsShapeColumnsAndRows) {
  const struct {
    const char* Text;
    TSetup Setup;
    TRow Columns;
    TRows Rows;
  } cases[] = {
      {R"([{"a":1},{"a":2},{"a":3}])", {"[]", 1}, {"a"}, {{"1"}, {"2"}, {"3"}}},
      {R"({"data":[{"id":1,"tags":["x","y"]}]})", {"{}|data", 2}, {"id", "tags"}, {{"1", "x"}}},
      {R"({"data":[{"id":1,"tags":["x","y"]}]})",
       {"{}|data", 2, "", kFlatArrayItems},
       {"id", "tags/0", "tags/1"},
       {{"1", "x", "y"}}},
      {R"({"id":1,"addr":{"city":"B"}})", {"", 1}, {"id", "addr"}, {{"1", R"({"city":"B"})"}}},
      {R"({"id":1,"addr":{"city":"B"}})", {"", 2}, {"id", "addr/city"}, {{"1", "B"}}},
      {R"([{"id":1,"items":[{"q":5},{"q":6}]},{"id":2,"items":[{"q":7}]}])",
       {"[]", 2, "items"},
       {"id", "items/q"},
       {{"1", "5"}, {"1", "6"}, {"2", "7"}}},
      // Later records with more record-on elements than the first.
      {R"([{"id":1,"items":[{"q":1}]},{"id":2,"items":[{"q":2},{"q":3},{"q":4}]},{"id":3}])",
       {"[]", 2, "items"},
       {"id", "items/q"},
       {{"1", "1"}, {"2", "2"}, {"2", "3"}, {"2", "4"}, {"3", ""}}},
      // Nested members of record-on elements get their own columns.
      {R"([{"id":1,"items":[{"q":{"v":5}},{"q":{"v":6}}]}])",
       {"[]", 3, "items"},
       {"id", "items/q/v"},
       {{"1", "5"}, {"1", "6"}}},
      {R"({"id":1,"a":{"it":[{"q":1},{"q":2}]}})", {"", 3, "a.it"}, {"id", "a/it/q"}, {{"1", "1"}, {"1", "2"}}},
      {R"({"n":null,"t":true,"f":false,"x":1.50,"e":"","s":"a\"b"})",
       {"{}", 1},
       {"n", "t", "f", "x", "e", "s"},
       {{"null", "true", "false", "1.50", "", "a\"b"}}},
      {R"({"Name":"a","name":"b"})", {"", 1}, {"Name"}, {{"b"}}},
      // Columns are the union over every record of a document.
      {R"([{"a":1},{"a":2,"b":{"c":3}},{"d":4}])",
       {"[]", 2},
       {"a", "b/c", "d"},
       {{"1", "", ""}, {"2", "3", ""}, {"", "", "4"}}},
      {R"({"a":[{"b":[{"c":1}]},{"b":[{"c":2},{"c":3}]}]})", {"{}|a^1|b", 1}, {"c"}, {{"2"}, {"3"}}},
      {R"({"list":[1,2,3]})", {"{}|list", 1}, {"list"}, {{"1"}}},
      {R"({"a":1})", {"{}|missing", 1}, {}, {{}}},
      {"[]", {"[]", 1}, {}, {}},
  };
  // Names differing only in case merge into one column spelled as first seen, holding the last
  // value. An array of scalars gives one column named after its member, with the first value. A
  // data item that finds nothing gives no columns but one empty row, while an empty array gives
  // neither.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TJsonReader& r = Open(c.Text, c.Setup);
    EXPECT_EQ(Columns(r), c.Columns);
    EXPECT_EQ(r.RowCount(), static_cast<std::int64_t>(c.Rows.size()));
    // Counts for whole documents are exact; only record-on JSON lines are expected to flag an
    // estimate.
    EXPECT_FALSE(r.RowCountUnknown());
    EXPECT_EQ(Rows(r), c.Rows);
  }
}

// Flat mode stops after 20 elements, so 25 items give columns items/0/v to items/19/v; ArrayNames
// lists the root as an empty name, then items.
TEST_F(JsonReaderTest, FlatModeStopsAtTwentyElements) {
  std::string items;
  for (int i = 0; i < 25; ++i) items += std::string(i ? "," : "") + "{\"v\":" + std::to_string(i) + "}";
  TJsonReader& r = Open("{\"items\":[" + items + "]}", {"", 2, "", kFlatArrayItems});
  ASSERT_EQ(r.ColumnCount(), 20);
  EXPECT_EQ(r.GetColumnName(0), "items/0/v");
  EXPECT_EQ(r.GetColumnName(19), "items/19/v");
  EXPECT_EQ(r.GetValue(19), "19");
  EXPECT_EQ(r.ArrayNames(), (std::vector<std::string>{"", "items"}));
}

// After Open the reader sits on row 1. With a record-on array, rows number the record and element
// pairs in order: 1 is record 1, 2 to 4 are the three items of record 2, and 5 is record 3 with an
// empty q. GotoIndex reaches these in any order, and a row past the end leaves HasNext false.
TEST_F(JsonReaderTest, GotoIndexAndRecNo) {
  TJsonReader& r = Open(R"([{"a":1},{"a":2},{"a":3}])", {"[]", 1});
  EXPECT_EQ(r.GetValue(0), "1");
  r.GotoIndex(3);
  EXPECT_EQ(r.RecNo(), 3);
  EXPECT_EQ(r.GetValue(0), "3");
  r.GotoIndex(1);
  EXPECT_EQ(r.GetValue(0), "1");
  EXPECT_TRUE(r.HasHeader());
  r.GotoIndex(9);
  EXPECT_FALSE(r.HasNext());
  TJsonReader& ro =
      Open(R"([{"id":1,"it":[{"q":1}]},{"id":2,"it":[{"q":2},{"q":3},{"q":4}]},{"id":3}])", {"[]", 2, "it"});
  const struct {
    int Row;
    const char *Id, *Q;
  } rows[] = {{4, "2", "4"}, {2, "2", "2"}, {5, "3", ""}, {1, "1", "1"}, {3, "2", "3"}};
  for (const auto& c : rows) {
    ro.GotoIndex(c.Row);
    EXPECT_EQ(ro.RecNo(), c.Row);
    EXPECT_EQ(ro.GetValue(0), c.Id) << c.Row;
    EXPECT_EQ(ro.GetValue(1), c.Q) << c.Row;
  }
  ro.GotoIndex(6);
  EXPECT_FALSE(ro.HasNext());
}

// 70 records, with a blank line after records 10, 20, 30 and 40 and a damaged record 60. The row
// count ignores blank lines and the record after the damaged one still reads. RecordBroken is
// checked after Next, so it is seen on the damaged row itself.
TEST_F(JsonReaderTest, JsonLinesSkipBlankLinesAndKeepLineNumbersInErrors) {
  std::string text;
  for (int i = 1; i <= 70; ++i) {
    text += i == 60 ? "{\"a\":oops}\n" : "{\"a\":" + std::to_string(i) + "}\n";
    if (i % 10 == 0 && i < 50) text += "\n";
  }
  TJsonReader& r = Open(text, {"", 1}, "lines.json");
  EXPECT_EQ(r.RowCount(), 70);
  r.GotoIndex(1);
  int rows = 0;
  std::string failure;
  std::int64_t failedRow = 0;
  while (r.HasNext()) {
    ++rows;
    if (rows == 61) {
      EXPECT_EQ(r.GetValue(0), "61");
    }
    r.Next();
    // A damaged line is a record of its own, marked broken, with no values.
    if (r.RecordBroken()) {
      failure = r.BrokenRecordError();
      failedRow = r.RecNo();
      EXPECT_EQ(r.GetValue(0), "");
      EXPECT_EQ(r.BrokenRecordText(), "{\"a\":oops}");
    }
  }
  EXPECT_EQ(rows, 70);
  EXPECT_EQ(failedRow, 60);
  // Four blank lines come before the bad one: it is line 64 of the file.
  EXPECT_NE(failure.find("Invalid value start character \"o\""), std::string::npos) << failure;
  // The message ends with the physical line, 60 plus the four blank lines.
  EXPECT_EQ(failure.substr(failure.size() - 29), "Can not parse JSON on line 64");
}

// A line that fails to parse and a line holding two values each count as one broken row, and the
// row count stays at the five lines.
TEST_F(JsonReaderTest, BadLineAmongTheFirstFiftyIsOneBrokenRecord) {
  TJsonReader& r = Open("{\"a\":1}\n{\"a\":2}\n{\"a\":x}\n{\"a\":4} {\"a\":5}\n{\"a\":6}\n", {"", 1}, "bad.json");
  EXPECT_EQ(r.RowCount(), 5);
  std::vector<bool> broken;
  r.GotoIndex(1);
  while (r.HasNext()) {
    broken.push_back(r.RecordBroken());
    r.Next();
  }
  EXPECT_EQ(broken, (std::vector<bool>{false, false, true, true, false}));
}

// For JSON lines with a record-on array the count is only an estimate, flagged by RowCountUnknown,
// yet all three element rows are read.
TEST_F(JsonReaderTest, JsonLinesRecordOnCountIsAnEstimate) {
  TJsonReader& r =
      Open("{\"id\":1,\"it\":[{\"q\":1}]}\n{\"id\":2,\"it\":[{\"q\":2},{\"q\":3}]}\n", {"", 2, "it"}, "ro.json");
  EXPECT_TRUE(r.RowCountUnknown());
  EXPECT_EQ(Rows(r), (TRows{{"1", "1"}, {"2", "2"}, {"2", "3"}}));
}

// Objects may span different numbers of lines; SubLevel 1 leaves array b as the text "[1,2]", and
// GotoIndex(3) still finds the third object.
TEST_F(JsonReaderTest, MultiLineObjectsOfDifferentLengthsAreAllRead) {
  const std::string text = "{\n\"a\":1\n}\n{\n\"a\":2,\n\"b\":[\n1,\n2\n],\n\"c\":3\n}\n{\n\"a\":3\n}\n{\n\"a\":4\n}\n";
  TJsonReader& r = Open(text, {"[]", 1}, "multi.json");
  EXPECT_EQ(Columns(r), (TRow{"a", "b", "c"}));
  EXPECT_EQ(Rows(r), (TRows{{"1", "", ""}, {"2", "[1,2]", "3"}, {"3", "", ""}, {"4", "", ""}}));
  r.GotoIndex(3);
  EXPECT_EQ(r.GetValue(0), "3");
}

// "[]^1|l" picks the record at index 1, the second line, and reads the elements of its l array as
// rows.
TEST_F(JsonReaderTest, IndexedDataItemPicksOneRecordOfALinesFile) {
  TJsonReader& r =
      Open("{\"a\":1,\"l\":[{\"x\":1}]}\n{\"a\":2,\"l\":[{\"x\":7},{\"x\":8}]}\n", {"[]^1|l", 1}, "pick.json");
  EXPECT_EQ(Columns(r), (TRow{"x"}));
  EXPECT_EQ(Rows(r), (TRows{{"7"}, {"8"}}));
}

// Columns come from the first fifty records only, so "late" in record 55 gets no column, but all
// 60 rows are still read.
TEST_F(JsonReaderTest, ColumnsOfRecordFilesComeFromTheFirstFifty) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += i == 55 ? "{\"a\":55,\"late\":1}\n" : "{\"a\":" + std::to_string(i) + "}\n";
  TJsonReader& r = Open(text, {"", 1}, "late.json");
  EXPECT_EQ(Columns(r), (TRow{"a"}));
  EXPECT_EQ(Rows(r).size(), 60u);
}

// TopNames lists the root's members, and GetFirstMemberName gives the first. A successful
// TryDataItem switches to that item, after which TopNames holds only "{}". A failed one returns
// false, leaves one row and reports the segment that found nothing as LastSegment.
TEST_F(JsonReaderTest, TopNamesTryDataItemAndFirstMember) {
  TJsonReader& r = Open(R"({"meta":{"v":1},"rows":[{"x":1}],"s":[1]})", {"{}", 1});
  EXPECT_EQ(r.TopNames(), (std::vector<std::string>{"meta", "rows", "s"}));
  EXPECT_EQ(r.GetFirstMemberName(), "meta");
  EXPECT_TRUE(r.TryDataItem("{}|rows"));
  EXPECT_EQ(r.TopNames(), (std::vector<std::string>{"{}"}));
  EXPECT_FALSE(r.TryDataItem("{}|nothing"));
  EXPECT_EQ(r.RowCount(), 1);
  EXPECT_EQ(r.LastSegment(), "nothing");
}

// Opening again with unchanged settings and file keeps the found columns and returns to row 1;
// changing SubLevel or rewriting the file makes Open work the columns out anew.
TEST_F(JsonReaderTest, ReopenKeepsWhatWasFoundUntilSettingsOrFileChange) {
  TJsonReader& r = Open(R"([{"a":1,"b":{"c":2}},{"a":3}])", {"[]", 1});
  const TRows rows{{"1", R"({"c":2})"}, {"3", ""}};
  EXPECT_EQ(Rows(r), rows);
  r.Open();
  EXPECT_EQ(Columns(r), (TRow{"a", "b"}));
  EXPECT_EQ(r.GetValue(0), "1");
  EXPECT_EQ(Rows(r), rows);
  r.SubLevel = 2;
  r.Open();
  EXPECT_EQ(Columns(r), (TRow{"a", "b/c"}));
  EXPECT_EQ(Rows(r), (TRows{{"1", "2"}, {"3", ""}}));
  FDir.Write("data.json", R"([{"z":9}])");
  r.Open();
  EXPECT_EQ(Columns(r), (TRow{"z"}));
  EXPECT_EQ(Rows(r), (TRows{{"9"}}));
}

TEST_F(JsonReaderTest, FileNamesAndErrors) {
  TJsonReader& r = Open(R"({"a":1})", {"", 1}, "orders.json");
  r.AddFileNameColumn = true;
  EXPECT_EQ(r.ColumnCount(), 2);
  EXPECT_EQ(r.GetColumnName(1), "FileName");
  EXPECT_EQ(r.GetValue(1), "orders.json");
  r.FileNameWithoutExt = true;
  EXPECT_EQ(r.GetValue(1), "orders");
  EXPECT_EQ(r.GetBadFileName(), FDir.Path("orders_bad.txt"));
  EXPECT_EQ(r.GetDescription(), "From File: " + FDir.Path("orders.json"));
  TJsonReader txt;
  txt.SetFileName(FDir.Write("data.txt", "{}"));
  EXPECT_EQ(txt.GetBadFileName(), FDir.Path("data_bad.csv"));
  try {
    txt.SetFileName(FDir.Path("none.json"));
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "Can not find file: " + FDir.Path("none.json"));
  }
  try {
    txt.SetFileName(FDir.Write("empty.json", ""));
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(std::string(e.what()), "The file is empty: " + FDir.Path("empty.json"));
  }
  // The reader can also be made from its registered class name.
  EXPECT_NE(TRttiUtil::Create<TJsonReader>("UJsonReader.TJsonReader"), nullptr);
}

}  // namespace
