// The "Child Tables" array mode in the reader: a record's arrays leave its
// columns and come as rows of child tables, one shape per case.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "json/JsonReader.h"

namespace {

// One record's child rows as text: "items#0<-: sku=A qty=1; ..." per row,
// "<-" followed by the parent row's number in its table ("" the record).
std::string Dump(const TChildRecord& r) {
  // Rows are listed table by table in r.Tables order. Each row's cells are taken from the record's
  // shared Cells array, from FirstCell for CellCount entries, and Column indexes that table's own
  // Columns. A null cell prints NULL, while an empty value prints nothing after "=".
  std::string out;
  for (const TChildTable& t : r.Tables)
    for (const TChildRow& row : t.Rows) {
      if (!out.empty()) out += "; ";
      out += t.Path + "#" + std::to_string(row.Index) + "<-" +
             (row.ParentRow < 0 ? "" : std::to_string(row.ParentRow)) + ":";
      for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c) {
        const TChildCell& cell = r.Cells[c];
        out += " " + t.Columns[cell.Column] + "=" + (cell.Null ? std::string("NULL") : std::string(r.Value(cell)));
      }
    }
  return out;
}

// Rows holds one Dump per record, so a record without child rows gives an empty line, as the first
// two records of the "empty and missing array" case do.
struct TShape {
  const char* Name;
  const char* Records;  // JSON Lines
  int SubLevel;
  const char* Columns;  // the parent's, joined by ","
  const char* Rows;     // each record's Dump, joined by "\n"
};

// SubLevel decides how deep arrays become tables. At 1 a nested array stays as JSON text in a
// value column; at 2 it becomes its own table, named by its path ("m/value", "items/parts"), whose
// rows point back through ParentRow. Arrays inside a member object also become tables, while that
// object's scalars stay parent columns ("addr/city").
const TShape kShapes[] = {
    {"array of objects", R"({"id":1,"items":[{"sku":"A","qty":2},{"sku":"B","qty":null,"note":""}]})", 1, "id",
     "items#0<-: sku=A qty=2; items#1<-: sku=B qty=NULL note="},
    {"array of scalars", R"({"id":1,"tags":["x",2,true]})", 1, "id",
     "tags#0<-: value=x; tags#1<-: value=2; tags#2<-: value=true"},
    {"empty and missing array", "{\"id\":1,\"tags\":[]}\n{\"id\":2}\n{\"id\":3,\"tags\":[\"z\"]}", 1, "id",
     "\n\ntags#0<-: value=z"},
    {"array of arrays kept as text at sub-level 1", R"({"id":1,"m":[[1,2],[3]]})", 1, "id",
     "m#0<-: value=[1,2]; m#1<-: value=[3]"},
    {"array of arrays at sub-level 2", R"({"id":1,"m":[[1,2],[3]]})", 2, "id",
     "m#0<-:; m#1<-:; m/value#0<-0: value=1; m/value#1<-0: value=2; m/value#0<-1: value=3"},
    {"two levels", R"({"id":1,"items":[{"sku":"A","parts":[{"n":1},{"n":2}]},{"sku":"B","parts":[]}]})", 2, "id",
     "items#0<-: sku=A; items#1<-: sku=B; items/parts#0<-0: n=1; items/parts#1<-0: n=2"},
    {"two levels kept as text at sub-level 1", R"({"id":1,"items":[{"sku":"A","parts":[{"n":1}]}]})", 1, "id",
     R"(items#0<-: sku=A parts=[{"n":1}])"},
    {"arrays inside objects of the record", R"({"id":1,"addr":{"city":"B","phones":["1","2"]}})", 2, "id,addr/city",
     "addr/phones#0<-: value=1; addr/phones#1<-: value=2"},
    {"objects of elements flatten one level lower", R"({"id":1,"items":[{"dim":{"w":1,"h":2}}]})", 3, "id",
     "items#0<-: dim/w=1 dim/h=2"},
};

class ChildRowsTest : public ::testing::TestWithParam<TShape> {};

}  // namespace

TEST_P(ChildRowsTest, ArraysBecomeRowsOfTheirTables) {
  const TShape& shape = GetParam();
  TTempFolder dir;
  TJsonReader r;
  r.SetFileName(dir.Write("data.jsonl", shape.Records));
  // DataItem "[]" is used with the file's JSON Lines. GrowColumns lets columns first met in later
  // records be added, and ChildRowsOn must be true after Open for this mode.
  r.DataItem = "[]";
  r.SubLevel = shape.SubLevel;
  r.ArrayDataMode = kChildTables;
  r.GrowColumns = true;
  r.Open();
  ASSERT_TRUE(r.ChildRowsOn());
  std::string rows;
  bool first = true;
  // The loop walks from GotoIndex(1) while HasNext holds, dumping each record's child rows before
  // Next moves on.
  for (r.GotoIndex(1); r.HasNext(); r.Next()) {
    if (!first) rows += "\n";
    first = false;
    rows += Dump(*r.CurrentChildRows());
  }
  std::string columns;
  // Only parent columns are listed; arrays moved into child tables must not appear among them.
  for (int i = 0; i < r.ColumnCount(); ++i) columns += (i ? "," : "") + r.GetColumnName(i);
  EXPECT_EQ(columns, shape.Columns);
  EXPECT_EQ(rows, shape.Rows);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChildRowsTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<TShape>& param) {
                           // Each test name is the shape's Name with every non-alphanumeric
                           // character turned into '_', since gtest parameter names allow only
                           // letters, digits and underscores.
                           std::string name = param.param.Name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(ChildRowsModes, OtherModesAndRecordOnGiveNoChildRows) {
  TTempFolder dir;
  // The first two modes are expected never to switch child rows on. With kChildTables, RecordOn is
  // set as well, and the same checks expect no child rows then either.
  for (const char* mode : {kUseFirstItem, kFlatArrayItems, kChildTables}) {
    TJsonReader r;
    r.SetFileName(dir.Write("data.jsonl", R"({"id":1,"items":[{"q":1}]})"));
    r.DataItem = "[]";
    r.ArrayDataMode = mode;
    // A record-on array gives the rows itself.
    if (std::string(mode) == kChildTables) r.RecordOn = "items";
    r.Open();
    EXPECT_FALSE(r.ChildRowsOn()) << mode;
    EXPECT_EQ(r.CurrentChildRows(), nullptr) << mode;
  }
}
