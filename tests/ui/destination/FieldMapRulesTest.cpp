/*
 * Exercises the field-map rules: automatic mapping of source names to table fields, the checks
 * that name an offending row, the update-key check, and saving a map into source and destination
 * options and loading it back. A map is built by setting the table field names and then filling
 * one row per source name, and is read back as the table field chosen for each row. The storage
 * tests save with a predicate that treats only field "D" as a date field, then load against the
 * source columns as they are now. The last test drives the Qt model over the rows through setData.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "json/JsonSourceOptions.h"
#include "sqlite/TableDestOptions.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/destination/FieldMapRules.h"

namespace {

using TNames = std::vector<std::string>;

// Yields one entry per row, empty where the row is unmapped.
TNames Mapped(const TFieldMapRows& map) {
  TNames out;
  for (int i = 0; i < map.Count(); ++i) out.push_back(map.TableField(i));
  return out;
}

// Table field names are set before the rows are filled from the source names.
TFieldMapRows Map(const TNames& sources, const TNames& fields) {
  TFieldMapRows map;
  map.SetFieldNames(fields);
  FillSourceRows(map, sources);
  return map;
}

// Cleaned names match first: trimmed, any case, with dots, colons and slashes made underscores.
// Position is used only for rows left unmatched and only when counts are equal, so "z", "b", "c"
// against "x", "y", "z" gives "z", "y", "z", reusing "z". Unequal counts and no name match leave
// every row empty.
TEST(FieldMapRules, AutomaticMapping) {
  const struct {
    const char* label;
    TNames sources, fields, expected;
  } cases[] = {
      {"cleaned name", {"order.id"}, {"id", "order_id"}, {"order_id"}},
      {"trimmed, any case", {" Name "}, {"x", "NAME"}, {"NAME"}},
      {"colon, slashes", {"a:b", "c\\d", "e/f", "g"}, {"e_f", "c_d", "a_b"}, {"a_b", "c_d", "e_f", ""}},
      {"by position, equal counts", {"a", "b", "c"}, {"x", "y", "z"}, {"x", "y", "z"}},
      {"names first, then position", {"z", "b", "c"}, {"x", "y", "z"}, {"z", "y", "z"}},
      {"unequal counts", {"a", "b", "c"}, {"x", "y", "z", "w"}, {"", "", ""}},
      {"no table fields", {"a"}, {}, {""}},
      {"non-ASCII and quotes",
       {"pr\xC3\xABis", "a\"b", "[c]"},
       {"[c]", "a\"b", "pr\xC3\xABis", "q"},
       {"pr\xC3\xABis", "a\"b", "[c]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TFieldMapRows map = Map(c.sources, c.fields);
    AutoMapFields(map, c.sources, nullptr);
    EXPECT_EQ(Mapped(map), c.expected);
    // Automatic mapping also includes each row and sets its NullIf to "NULL".
    for (const TFieldMapRow& row : map.Rows) EXPECT_TRUE(row.Include && row.NullIf == "NULL");
  }
}

TEST(FieldMapRules, MappingNeedsANameForEveryRowAndFillsDateFormats) {
  TFieldMapRows map = Map({"a", "b"}, {"a", "b"});
  map.Rows[0].Format = "kept";
  // With fewer names than rows nothing changes, not even the format.
  AutoMapFields(map, {"a"}, nullptr);  // fewer source names than rows: nothing happens
  EXPECT_EQ(map.Rows[0].Format, "kept");
  EXPECT_EQ(Mapped(map), (TNames{"", ""}));
  // The callback gets each mapped field and its row; its empty answer for "a" overwrites "kept".
  AutoMapFields(map, {"a", "b"}, [](const std::string& field, int row) {
    return field == "b" ? "fmt" + std::to_string(row) : std::string();
  });
  EXPECT_EQ(map.Rows[0].Format, "");
  EXPECT_EQ(map.Rows[1].Format, "fmt1");
}

// Row is zero-based, the messages count from 1, and excluded rows are skipped by both the unmapped
// and the same-field checks. Traced: "x" at rows 1 and 4 reports row 4 as "field #5" against
// "field #2".
TEST(FieldMapRules, ChecksNameTheOffendingRow) {
  const struct {
    const char* label;
    TNames mapped;
    std::vector<bool> include;
    int row;
    std::string message;
  } cases[] = {
      {"nothing included", {"a", "b"}, {false, false}, -1, "please select table fields."},
      {"unmapped", {"", "b"}, {true, true}, 0, "please config field #1"},
      {"unmapped but excluded", {"", "b"}, {false, true}, -1, ""},
      {"same field",
       {"a", "x", "c", "d", "x"},
       {true, true, true, true, true},
       4,
       "field #5 should not same as field #2 please change it."},
      {"same field, one excluded", {"a", "x", "c", "d", "x"}, {true, false, true, true, true}, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TFieldMapRows map = Map(c.mapped, {"a", "b", "c", "d", "x"});
    for (int i = 0; i < map.Count(); ++i) {
      map.SetTableField(i, c.mapped[i]);
      map.Rows[i].Include = c.include[i];
    }
    const TFieldMapProblem p = CheckFieldMap(map);
    EXPECT_EQ(p.Row, c.row);
    EXPECT_EQ(p.Message, c.message);
  }
}

// An empty key passes; otherwise it must match an included mapped field exactly, case included, so
// "ID" fails.
TEST(FieldMapRules, UpdateKeyMustBeAnIncludedMappedField) {
  TFieldMapRows map = Map({"id", "v"}, {"id", "v"});
  AutoMapFields(map, {"id", "v"}, nullptr);
  EXPECT_EQ(CheckUpdateKey(map, ""), "");
  EXPECT_EQ(CheckUpdateKey(map, "id"), "");
  EXPECT_EQ(CheckUpdateKey(map, "ID"), "Please check Update Key: ID");
  map.Rows[0].Include = false;
  EXPECT_EQ(CheckUpdateKey(map, "id"), "Please check Update Key: id");
}

class FieldMapStore : public ::testing::Test {
 protected:
  void Save(const TFieldMapRows& map) {
    // The map is stored as switched on.
    SaveFieldMap(map, true, FSource, FDest, [](const std::string& f) { return f == "D"; });
  }
  TFieldMapRows Load(const TNames& columnsNow) {
    // The source columns now in place are what stored names are looked up against.
    FSource.ColumnNames = columnsNow;
    TFieldMapRows map;
    map.SetFieldNames({"A", "B", "C", "D"});
    LoadFieldMap(map, FSource, FDest);
    return map;
  }
  TJsonSourceOptions FSource;
  TTableDestOptions FDest;
};

// Row B is excluded, so the selected indices are 0, 2 and 3. Only date field D keeps its format,
// and C's empty NullIf is not stored.
TEST_F(FieldMapStore, SavesIncludedRowsAndFormatsOfDateFieldsOnly) {
  TFieldMapRows map = Map({"a", "b", "c", "d"}, {"A", "B", "C", "D"});
  AutoMapFields(map, {"a", "b", "c", "d"}, nullptr);
  map.Rows[1].Include = false;
  map.Rows[0].Format = "not a date field";
  map.Rows[3].Format = "yyyy-mm-dd";
  map.Rows[2].NullIf = "";
  Save(map);
  EXPECT_TRUE(FSource.MapColumns);
  EXPECT_EQ(FSource.SelectedColumns, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(FSource.SelectedColumnNames, (TNames{"a", "c", "d"}));
  EXPECT_EQ(FDest.DestColumnNames, (TNames{"A", "C", "D"}));
  EXPECT_EQ(FDest.DateFormats.ToLines(), (TNames{"D=yyyy-mm-dd"}));
  EXPECT_EQ(FDest.NullIfs.ToLines(), (TNames{"A=NULL", "D=NULL"}));
  EXPECT_TRUE(FDest.FlaggedColumns.empty());

  // Loaded as stored: the excluded row stays out, no automatic mapping.
  TFieldMapRows back = Load({"a", "b", "c", "d"});
  EXPECT_EQ(Mapped(back), (TNames{"A", "", "C", "D"}));
  EXPECT_FALSE(back.Rows[1].Include);
  EXPECT_EQ(back.Rows[3].Format, "yyyy-mm-dd");
  EXPECT_EQ(back.Rows[2].NullIf, "");
  EXPECT_EQ(back.Rows[0].NullIf, "NULL");
}

TEST_F(FieldMapStore, LoadFollowsColumnsThatMovedInTheSource) {
  TFieldMapRows map = Map({"a", "b", "c"}, {"A", "B", "C", "D"});
  // Maps a, b and c to A, B and C by hand, leaving D unused.
  for (int i = 0; i < 3; ++i) map.SetTableField(i, std::string(1, static_cast<char>('A' + i)));
  Save(map);
  // Stored source names find their columns by name, so the reordered source still maps c to C.
  TFieldMapRows back = Load({"c", "a", "b"});
  EXPECT_EQ(Mapped(back), (TNames{"C", "A", "B"}));
  // A column that is gone no longer selects a row.
  back = Load({"b", "x", "a"});
  EXPECT_FALSE(back.Rows[1].Include);
}

TEST_F(FieldMapStore, SwitchedOffMapStoresNothingMore) {
  // A column already in the destination options checks that a switched-off save leaves them
  // untouched.
  FDest.AddColumn("kept", "", "", false);
  SaveFieldMap(Map({"a"}, {"A"}), false, FSource, FDest, nullptr);
  EXPECT_FALSE(FSource.MapColumns);
  EXPECT_EQ(FDest.DestColumnNames, (TNames{"kept"}));
}

TEST(FieldMapModel, PickingAFieldIsReportedAndUnknownNamesShowEmpty) {
  TFieldMapModel model;
  model.Edit([](TFieldMapRows& map) {
    map.SetFieldNames({"id", "when"});
    FillSourceRows(map, {"a", "b"});
  });
  std::vector<std::pair<int, QString>> picked;
  QObject::connect(&model, &TFieldMapModel::TableFieldPicked,
                   [&](int row, const QString& name) { picked.emplace_back(row, name); });
  // Field names match without case, and the cell shows the table's own spelling.
  EXPECT_TRUE(model.setData(model.index(1, TFieldMapModel::clmFieldName), "WHEN", Qt::EditRole));
  EXPECT_EQ(model.data(model.index(1, TFieldMapModel::clmFieldName), Qt::DisplayRole).toString(), "when");
  // An unknown name shows as empty, yet it is still reported, giving two picks in all.
  model.setData(model.index(0, TFieldMapModel::clmFieldName), "nope", Qt::EditRole);
  EXPECT_EQ(model.data(model.index(0, TFieldMapModel::clmFieldName), Qt::DisplayRole).toString(), "");
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0], std::make_pair(1, QString("when")));
  // The file data column is read-only.
  EXPECT_FALSE(model.flags(model.index(0, TFieldMapModel::clmFileData)) & Qt::ItemIsEditable);
  // The Include check box writes straight through to the underlying map row.
  EXPECT_TRUE(model.setData(model.index(0, TFieldMapModel::clmInclude), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(model.Map().Rows[0].Include);
}

}  // namespace
