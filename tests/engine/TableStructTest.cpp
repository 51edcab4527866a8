/*
 * Checks how TTableStruct guesses a field type for each column from sample rows, keeps or replaces
 * date formats, rejects a sample narrower than its column list, and resets on Clear. It then
 * checks two reader wrappers over a TMemoryReader: one shows a window of rows, the other a chosen
 * order of columns. The last test follows a source options object as it swaps between two
 * in-memory tables and matches its selected columns again by name in each one. Each in-memory
 * table is registered through MemTables() before a reader opens it.
 */
#include <gmock/gmock.h>

#include <clocale>

#include "EngineTestSupport.h"
#include "engine/PartColumnDataReader.h"
#include "engine/PartRowDataReader.h"
#include "engine/TableStruct.h"
#include "infra/Exception.h"

using ::testing::ElementsAre;

namespace {

// Puts each value in a row of its own, so the sample has exactly one column; an empty vector gives
// a sample with no rows.
TSampleRows Column(std::vector<std::string> values) {
  TSampleRows rows;
  for (auto& v : values) rows.push_back({v});
  return rows;
}

TEST(TableStructTest, FieldTypesFromSamples) {
  // LC_NUMERIC decides which decimal separator C number parsing accepts, and the float cases below
  // use '.', so the locale is fixed first.
  std::setlocale(LC_NUMERIC, "C");
  struct Case {
    std::vector<std::string> values;
    TFieldType type;
  } cases[] = {
      {{"1", "", "N/A", "42"}, ftInteger},
      {{"", "", ""}, ftString},
      {{"n/a"}, ftString},
      {{"1", std::string(256, 'x')}, ftMemo},
      {{std::string(255, 'x')}, ftString},
      {{"3000000000", "-7"}, ftLargeint},
      {{"99999999999999999999"}, ftString},  // a float would lose its digits
      {{"00100", "20095"}, ftString},        // postcodes keep their zeros
      {{"-007"}, ftString},
      {{"0", "0.5", "10"}, ftFloat},
      {{"2024-03-05", "2024-12-31"}, ftDate},
      {{"1.5", "2", "-3e4"}, ftFloat},
      {{"2019-05-01 10:20:30", "2020-01-02 03:04:05"}, ftDateTime},
      {{"2019-05-01 10:20:30.123456"}, ftTimeStamp},
      {{"201905"}, ftInteger},  // "yyyymm" is no date
      {{"abc", "1"}, ftString},
  };
  // Each case gets a fresh struct with the single column v, so a type found in one case cannot
  // carry into the next.
  for (auto& c : cases) {
    TTableStruct ts;
    ts.SetColumnNames({"v"});
    ts.ReadSourceSampleForFieldTypes(Column(c.values));
    EXPECT_EQ(ts.FieldTypeOf("v"), c.type) << ::testing::PrintToString(c.values);
  }
}

// There are two column names but each row has one value, so field b at index 1 lies past the
// sample's last column and the read throws an EError naming the field.
TEST(TableStructTest, SampleChecksTheColumnPosition) {
  TTableStruct ts;
  ts.SetColumnNames({"a", "b"});
  try {
    ts.ReadSourceSampleForFieldTypes(Column({"1"}));
    ADD_FAILURE();
  } catch (const EError& e) {
    EXPECT_STREQ(e.what(),
                 "TTableStruct.ReadSourceSampleForFieldTypes, FieldName: b FieldIndex: 1 >  "
                 "Source Column Count: 1 - 1");
  }
  // An empty sample raises nothing, and with no values to judge, b ends up ftString, like the
  // all-empty case above.
  ts.ReadSourceSampleForFieldTypes({});
  EXPECT_EQ(ts.FieldTypeOf("b"), ftString);
}

// Only when asks for detection; qty has a fixed format that the sample must leave alone.
TEST(TableStructTest, AutoDetectAndToFileFormats) {
  TTableStruct ts;
  ts.SetColumnNames({"when", "qty", "name"});
  ts.DateFormats.SetValue("when", "Auto Detect");
  ts.DateFormats.SetValue("qty", "dd/mm/yyyy");
  TSampleRows rows = {{"2019-05-01", "1.5", "x"}, {"2019-05-02", "", "y"}};
  EXPECT_TRUE(ts.HasAutoDetectFormats());
  // Reading the sample replaces the Auto Detect marker with the format the dates match, here
  // yyyy-mm-dd for 2019-05-01.
  ts.ReadSourceSample(rows);
  EXPECT_EQ(ts.DateFormats.Value("when"), "yyyy-mm-dd");
  EXPECT_EQ(ts.DateFormats.Value("qty"), "dd/mm/yyyy");

  // After the to-file read only when keeps a date format, so the count drops to one, and qty,
  // holding 1.5 and an empty value, is listed as a number column.
  ts.ReadSourceSampleForToFile(rows);
  EXPECT_EQ(ts.DateFormats.Count(), 1);
  EXPECT_EQ(ts.DateFormats.Value("when"), "yyyy-mm-dd");
  EXPECT_THAT(ts.NumberColumns, ElementsAre("qty"));
}

TEST(TableStructTest, ClearAndFieldTypeNames) {
  TTableStruct ts;
  ts.SetColumnNames({"Price"});
  // FieldTypes may hold a name that ColumnNames lacks; When is such a name.
  ts.FieldTypes["Price"] = ftFloat;
  ts.FieldTypes["When"] = ftTimeStamp;
  // GetFieldTypeNames lists only names in ColumnNames, so When is left out, yet IsDateTimeColumn
  // still finds it in FieldTypes and counts ftTimeStamp as date-time.
  EXPECT_EQ(ts.GetFieldTypeNames().ToLines(), std::vector<std::string>{"Price=ftFloat"});
  EXPECT_TRUE(ts.IsDateTimeColumn("When"));
  EXPECT_FALSE(ts.IsDateTimeColumn("Price"));
  ts.LoadType = "Append";
  ts.Clear();
  EXPECT_EQ(ts.LoadType, "Replace");
  EXPECT_TRUE(ts.ColumnNames.empty());
}

class ReaderTest : public EngineTest {};

TEST_F(ReaderTest, RowWindow) {
  MemTables()["t"] = MakeTable(100);
  TMemoryReader inner;
  inner.Name = "t";
  inner.Open();
  // The second argument is the row count and the third the first row: starting at 99 leaves 2
  // rows, and starting at 150 leaves none.
  TPartRowDataReader window(&inner, 5, 3);
  EXPECT_EQ(window.RowCount(), 5);
  // RecNo counts inside the window, so index 1 reports 1 although the window starts at row 3.
  window.GotoIndex(1);
  EXPECT_EQ(window.RecNo(), 1);
  EXPECT_EQ(window.GetValue(0), "30");
  TPartRowDataReader tail(&inner, 5, 99);
  EXPECT_EQ(tail.RowCount(), 2);
  TPartRowDataReader beyond(&inner, 5, 150);
  EXPECT_EQ(beyond.RowCount(), 0);
}

TEST_F(ReaderTest, ColumnWindow) {
  MemTables()["t"] = {{"a", "b", "c"}, {{"1", "2", "3"}}};
  TMemoryReader inner;
  inner.Name = "t";
  inner.Open();
  // Each entry picks an inner column for that output position: 2 gives c, 0 gives a, and -1 gives
  // a column with no name and empty values.
  std::vector<int> indexes = {2, -1, 0};
  TPartColumnDataReader part(&inner, &indexes);
  ASSERT_EQ(part.ColumnCount(), 3);
  EXPECT_EQ(part.GetColumnName(0), "c");
  EXPECT_EQ(part.GetColumnName(1), "");
  EXPECT_EQ(part.GetColumnName(2), "a");
  EXPECT_EQ(part.FilteredValue(0), "3");
  EXPECT_EQ(part.GetValue(1), "");
  // Describe names the wrapper first, then the inner reader on the next line.
  EXPECT_THAT(part.Describe(),
              ::testing::StartsWith("FilterDataReader class TPartColumnDataReader\r\n DataReader class TMemoryReader"));
}

// The selection is kept both as indexes and as names; after a source change the names are looked
// up in the new source, so {c, a} becomes {0, 2} in table two.
TEST_F(ReaderTest, SourceSelectionIsLookedUpByNameInEachSource) {
  MemTables()["one"] = {{"a", "b", "c"}, {{"1", "2", "3"}}};
  MemTables()["two"] = {{"c", "x", "a"}, {{"7", "8", "9"}}};
  TTestSourceOptions source;
  source.SourceFile = "one";
  source.LoadColumns();
  source.SelectedColumns = {2, 0};
  source.SelectedColumnNames = {"c", "a"};
  TDataReader* reader = source.GetDataReader();
  reader->Open();
  EXPECT_EQ(reader->GetValue(0), "3");
  source.SetSourceName("two");
  source.ConfigDataReader();
  source.LoadColumns();
  reader = source.GetDataReader();
  reader->Open();
  EXPECT_THAT(source.SelectedColumns, ElementsAre(0, 2));
  EXPECT_EQ(reader->GetValue(0), "7");
  EXPECT_EQ(reader->GetValue(1), "9");
  // With no names, the indexes are used as given; index 7 is past the three columns and reads as
  // empty.
  source.SelectedColumnNames.clear();
  source.SelectedColumns = {1, 7};
  reader = source.GetDataReader();
  EXPECT_EQ(reader->GetValue(0), "8");
  EXPECT_EQ(reader->GetValue(1), "");
  // Every column of one is selected in its own order, and after the reload GetDataReader returns
  // the same pointer as Reader().
  source.SelectedColumnNames = {"a", "b", "c"};
  source.SetSourceName("one");
  source.ConfigDataReader();
  source.LoadColumns();
  EXPECT_EQ(source.GetDataReader(), source.Reader());
}

}  // namespace
