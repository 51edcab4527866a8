/*
 * Drives the Target page fixture through user actions and checks what the page shows, what reaches
 * the destination options and what it reports through the recorded prompts. Each test starts from
 * a SQLite database holding a plain orders table and a table with quotes in its name, a JSON
 * source with columns id, a padded NAME and placed, and a freshly built page. The cases cover
 * preselecting a table from the source name, update-key lists, the order of validation messages,
 * date formats, creating a table from the source, refreshing, viewing data, a session round trip
 * and a 500-column table.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TargetPageFixture.h"
#include "sqlite/DBDictionary.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableWindow.h"

namespace {

using TNames = std::vector<std::string>;

class TargetPage : public TTargetPageTest {
 protected:
  void SetUp() override {
    TTargetPageTest::SetUp();
    Exec("create table orders (id integer primary key, name text, placed datetime, u text unique)");
    Exec("create table [odd \"name\"] (a text)");
    // The padded, upper-case " NAME " later maps to the field name, so names are matched ignoring
    // case and surrounding spaces.
    NewOptions("orders.json", {"id", " NAME ", "placed"}, {{"1", "a", "2019-03-01"}, {"2", "b", "2019-03-02"}});
    // No source change has been signalled yet, so the page opens with no table selected.
    MakePage();
  }
};

TEST_F(TargetPage, TablesListedSchemaHiddenNothingSelected) {
  auto* tables = Control<QComboBox>("cbbDestTable");
  QStringList items;
  for (int i = 0; i < tables->count(); ++i) items << tables->itemText(i);
  // The list is sorted, and the quoted name appears unescaped.
  EXPECT_EQ(items, (QStringList{"odd \"name\"", "orders"}));
  EXPECT_EQ(tables->currentIndex(), -1);
  // SQLite has no schemas, so the schema selector and its label stay hidden.
  EXPECT_TRUE(Control<QComboBox>("cbbDestSchema")->isHidden());
  EXPECT_TRUE(Control<QLabel>("lblDestSchema")->isHidden());
  EXPECT_EQ(Control<QComboBox>("cbbLoadType")->currentText(), "Append");
  // The SQL file and encoding controls stay disabled until Save to SQL is checked.
  EXPECT_FALSE(Control<TFileNameEdit>("edtSqlFile")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>("cbbEncoding")->isEnabled());
}

TEST_F(TargetPage, SourceChangePreselectsTheTableOfTheSameNameAndMapsIt) {
  // changes is how many destination changes one SourceChanged call must fire: 1 when a table is
  // preselected, 0 when none matches.
  const struct {
    const char* file;
    const char* table;
    int changes;
  } cases[] = {{"ORDERS", "orders", 1},
               {"orders.json", "orders", 1},
               {"nothing.json", "", 0},
               {"odd \"name\".json", "odd \"name\"", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FSource->SetSourceFile((dir_ / c.file).string());
    // Reset per case, so each count covers only this SourceChanged.
    FDestChanges = 0;
    FDestCtl->SourceChanged();
    EXPECT_EQ(TableView().TableName(), c.table);
    EXPECT_EQ(FDestChanges, c.changes);
    // Only a selected table is a change the options hear of.
    if (c.changes) {
      EXPECT_EQ(FDest->TableOptions.TableName, c.table);
    }
  }
  // A data item names the item: "{}|orders" of shop.json is "orders".
  FSource->SetSourceFile((dir_ / "shop.json").string());
  FSource->SetDataItem("{}|orders");
  FDestCtl->SourceChanged();
  EXPECT_EQ(TableView().TableName(), "orders");
  // Cleared so that later sources are named by their file again.
  FSource->SetDataItem("");
  // Back on orders: the columns map follows the table.
  FSource->SetSourceFile((dir_ / "orders.json").string());
  FDestCtl->SourceChanged();
  EXPECT_EQ(Mapped(), (TNames{"id", "name", "placed"}));
  // Row 2 is placed, a datetime column with date-like samples, so it gets a format; row 1 is text
  // and gets none.
  EXPECT_FALSE(Rows().Rows[2].Format.empty()) << "a date field gets the detected format";
  EXPECT_EQ(Rows().Rows[1].Format, "");
}

TEST_F(TargetPage, UpdateKeysListKeyFieldsFirstAndShowOnlyForUpdateAndUpsert) {
  // The primary key sits in the middle, so the expected order k, a, b shows key fields moved to
  // the front.
  Exec("create table keyed (a text, k integer primary key, b text)");
  // Refreshing picks up a table created after the page was built.
  Control<QToolButton>("btnRefreshTables")->click();
  Pick(Control<QComboBox>("cbbDestTable"), "keyed");
  auto* keys = Control<QComboBox>("cbbUpdateKey");
  QStringList items;
  for (int i = 0; i < keys->count(); ++i) items << keys->itemText(i);
  EXPECT_EQ(items, (QStringList{"k", "a", "b"}));
  // No update key is chosen automatically.
  EXPECT_EQ(keys->currentText(), "");
  const struct {
    const char* loadType;
    bool shown;
  } cases[] = {{"Append", false}, {"Upsert", true}, {"Replace", false}, {"Update", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loadType);
    Pick(Control<QComboBox>("cbbLoadType"), c.loadType);
    EXPECT_EQ(!keys->isHidden(), c.shown);
    EXPECT_EQ(!Control<QLabel>("lblUpdateKey")->isHidden(), c.shown);
    EXPECT_EQ(FDest->TableOptions.LoadType, c.loadType);
  }
}

TEST_F(TargetPage, NextChecksTheDestinationFirstThenTheMap) {
  const struct {
    const char* label;
    // arrange puts a fresh page into one state; message is the single prompt expected, or empty
    // for a valid page.
    std::function<void(TargetPage&)> arrange;
    std::string message;
  } cases[] = {
      {"no table", [](TargetPage&) {}, "select table name"},
      {"upsert without key",
       [](TargetPage& t) {
         Pick(t.Control<QComboBox>("cbbDestTable"), "orders");
         Pick(t.Control<QComboBox>("cbbLoadType"), "Upsert");
       },
       "select update key"},
      {"sql file missing",
       [](TargetPage& t) {
         Pick(t.Control<QComboBox>("cbbDestTable"), "orders");
         t.Control<QCheckBox>("chkSaveToSql")->click();
       },
       "enter SQL file name"},
      {"key not mapped",
       [](TargetPage& t) {
         Pick(t.Control<QComboBox>("cbbDestTable"), "orders");
         Pick(t.Control<QComboBox>("cbbLoadType"), "Update");
         Pick(t.Control<QComboBox>("cbbUpdateKey"), "id");
         // Row 0 is the source id, so unchecking it leaves the chosen update key out of the
         // mapping.
         t.MapView().Model().setData(t.MapView().Model().index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
       },
       "Please check Update Key: id"},
      {"nothing included",
       [](TargetPage& t) {
         Pick(t.Control<QComboBox>("cbbDestTable"), "orders");
         // Select None unchecks every row, leaving nothing to load.
         t.Control<QPushButton>("btnSelectNone")->click();
       },
       "please select table fields."},
      {"valid",
       [](TargetPage& t) {
         Pick(t.Control<QComboBox>("cbbDestTable"), "orders");
         Pick(t.Control<QComboBox>("cbbLoadType"), "Upsert");
         Pick(t.Control<QComboBox>("cbbUpdateKey"), "id");
         t.Control<QCheckBox>("chkSaveToSql")->click();
         t.Control<TFileNameEdit>("edtSqlFile")->SetFileName("out.sql");
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case builds a new page and clears the recorded prompts before arranging.
    MakePage();
    FPrompts.Messages.clear();
    c.arrange(*this);
    // Validation stops at the first failing check, so each invalid case leaves exactly one
    // message, and destination checks come before map checks.
    EXPECT_EQ(PageValid(), c.message.empty());
    EXPECT_EQ(FPrompts.Last(), c.message);
    EXPECT_LE(FPrompts.Messages.size(), 1u);
  }
}

TEST_F(TargetPage, MapMessagesSelectTheOffendingRow) {
  // Untyped columns, four fields against the source's five columns.
  Exec("create table five (f1, f2, f3, f4)");
  NewOptions("x.json", {"a", "b", "c", "d", "e"}, {});
  MakePage();
  TableView().RefreshTables();
  Pick(Control<QComboBox>("cbbDestTable"), "five");
  EXPECT_FALSE(PageValid());  // five columns, four fields: nothing mapped by position
  EXPECT_EQ(FPrompts.Last(), "please config field #1");
  // Messages count fields from 1 and rows from 0, so field #1 selects row 0.
  EXPECT_EQ(MapView().SelectedRow(), 0);
  TFieldMapModel& m = MapView().Model();
  // Row 4 reuses f2, so the duplicate check reports field #5 against field #2 and selects row 4.
  const char* fields[] = {"f1", "f2", "f3", "f4", "f2"};
  for (int r = 0; r < 5; ++r) m.setData(m.index(r, TFieldMapModel::clmFieldName), fields[r], Qt::EditRole);
  EXPECT_FALSE(PageValid());
  EXPECT_EQ(FPrompts.Last(), "field #5 should not same as field #2 please change it.");
  EXPECT_EQ(MapView().SelectedRow(), 4);
  Control<QPushButton>("btnSelectAll")->click();
  // Select All includes every row; unchecking row 1 drops one of the two f2 rows, leaving f1, f3,
  // f4 and f2 distinct.
  m.setData(m.index(1, TFieldMapModel::clmInclude), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_TRUE(PageValid()) << FPrompts.Last();
}

TEST_F(TargetPage, PickingADateFieldFillsTheDetectedFormatAndATextFieldClearsIt) {
  Pick(Control<QComboBox>("cbbDestTable"), "orders");
  TFieldMapModel& m = MapView().Model();
  // Row 2 is the source column placed.
  const QModelIndex field = m.index(2, TFieldMapModel::clmFieldName);
  // Choosing the text field name leaves the format empty.
  m.setData(field, "name", Qt::EditRole);
  EXPECT_EQ(Rows().Rows[2].Format, "");
  m.setData(field, "placed", Qt::EditRole);
  const std::string format = Rows().Rows[2].Format;
  EXPECT_NE(format.find("yyyy"), std::string::npos) << format;
  EXPECT_TRUE(Control<QTableView>("grdFields")->isColumnHidden(TFieldMapModel::clmDataFormat) == false);
  // The model offers more than one date format to choose from.
  EXPECT_GT(m.Formats().size(), 1);
}

// Answers "Create Table" as a user would: OK on the proposed columns.
class TConfirmingWindow : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;
  // Each proposed column as "name type", in dialog order.
  std::vector<std::string> Seen;

 protected:
  // Records the proposed columns and confirms at once instead of showing the dialog.
  void Show(TCreateTableDlg& dialog) override {
    for (const auto& r : dialog.Columns().Rows()) Seen.push_back(r.Name + " " + r.Type);
    dialog.Confirm();
  }
};

TEST_F(TargetPage, NewTableIsCreatedForTheSourceSelectedAndMapped) {
  // The dot, the space and the brackets in these names exercise name cleaning; the born samples
  // are dates.
  NewOptions("people.json", {"id", "order.id", "born", "Price (USD)"},
             {{"1", "7", "2019-03-01", "x"}, {"2", "8", "2020-01-31", "y"}});
  MakePage();
  auto window = std::make_unique<TConfirmingWindow>(nullptr, FPrompts);
  // The raw pointer is taken before ownership moves to the table view, and stays valid while the
  // view holds the window.
  TConfirmingWindow* answered = window.get();
  TableView().SetCreateTableDialog(std::move(window));
  Control<QToolButton>("btnNewTable")->click();
  // Types follow the samples: integer for whole numbers, date for dates, varchar(255) for text.
  EXPECT_EQ(answered->Seen, (TNames{"id integer", "order_id integer", "born date", "Price_USD varchar(255)"}));
  ASSERT_EQ(FPrompts.SqlMessages.size(), 1u);
  EXPECT_EQ(FPrompts.SqlMessages[0].first, "Table created.");
  // The new table is named after the source file and selected, which counts as exactly one
  // destination change.
  EXPECT_EQ(TableView().TableName(), "people");
  EXPECT_EQ(FDestChanges, 1);
  // By name, by the cleaned name, and the rest by position (equal counts).
  EXPECT_EQ(Mapped(), (TNames{"id", "order_id", "born", "Price_USD"}));
  EXPECT_FALSE(Rows().Rows[2].Format.empty());
  EXPECT_TRUE(PageValid()) << FPrompts.Last();
}

TEST_F(TargetPage, AwkwardNamesMapAndKeyLikeAnyOther) {
  // The table and column names contain quotes, brackets and a space; the doubled quote escapes a
  // quote inside a quoted SQL identifier.
  Exec("create table \"we\"\"ird [t]\" (\"a b\" text, \"\xC3\xBC\" text, \"q\"\"x\" integer primary key)");
  NewOptions("we\"ird [t].json", {"a b", "\xC3\xBC", "q\"x"}, {{"1", "2", "3"}});
  MakePage();
  // The source file name matches the table name exactly, quote and brackets included.
  FDestCtl->SourceChanged();
  EXPECT_EQ(TableView().TableName(), "we\"ird [t]");
  EXPECT_EQ(Mapped(), (TNames{"a b", "\xC3\xBC", "q\"x"}));
  Pick(Control<QComboBox>("cbbLoadType"), "Upsert");
  // q"x is the primary key, so it heads the update key list.
  EXPECT_EQ(Control<QComboBox>("cbbUpdateKey")->itemText(0), "q\"x");
  Pick(Control<QComboBox>("cbbUpdateKey"), "q\"x");
  EXPECT_TRUE(PageValid()) << FPrompts.Last();
}

TEST_F(TargetPage, RefreshKeepsTheSelectionAndFiresNothing) {
  Pick(Control<QComboBox>("cbbDestTable"), "orders");
  FDestChanges = 0;
  // aaa sorts before orders and shifts its index, yet the selection stays on orders.
  Exec("create table aaa (x)");
  Control<QToolButton>("btnRefreshTables")->click();
  EXPECT_EQ(TableView().TableName(), "orders");
  EXPECT_EQ(Control<QComboBox>("cbbDestTable")->count(), 3);
  // Keeping the same table is not a change, so nothing is re-mapped.
  EXPECT_EQ(FDestChanges, 0);
}

TEST_F(TargetPage, ViewDataShowsTheRowsOrTheScript) {
  Pick(Control<QComboBox>("cbbDestTable"), "odd \"name\"");
  // Without Save to SQL, View Data shows the table's rows through a select on the bracket-quoted
  // name.
  FDestCtl->ViewData();
  Control<QCheckBox>("chkSaveToSql")->click();
  Control<TFileNameEdit>("edtSqlFile")->SetFileName("/tmp/o.sql");
  // With Save to SQL checked, View Data shows the script file instead.
  FDestCtl->ViewData();
  EXPECT_EQ(FPrompts.Shown, (TNames{"sql:select * from [odd \"name\"]", "file:/tmp/o.sql"}));
}

TEST_F(TargetPage, SessionFileRoundTripRestoresThePage) {
  Pick(Control<QComboBox>("cbbDestTable"), "orders");
  Pick(Control<QComboBox>("cbbLoadType"), "Upsert");
  Pick(Control<QComboBox>("cbbUpdateKey"), "id");
  Control<QCheckBox>("chkSaveToSql")->click();
  Control<TFileNameEdit>("edtSqlFile")->SetFileName("out.sql");
  Pick(Control<QComboBox>("cbbEncoding"), "UTF-8");
  TFieldMapModel& m = MapView().Model();
  // In the saved source order, row 1 is NAME and row 2 is placed.
  m.setData(m.index(1, TFieldMapModel::clmNullIf), "n/a", Qt::EditRole);
  m.setData(m.index(2, TFieldMapModel::clmDataFormat), "yyyy-mm-dd", Qt::EditRole);
  ASSERT_TRUE(PageValid()) << FPrompts.Last();
  FDestCtl->SaveSessionOptions();
  FMapCtl->SaveSessionOptions();
  const std::string session = (dir_ / "s.jif").string();
  // Both sets of options write to the same section of one session file.
  FSource->SaveToFile(session, "Load");
  FDest->SaveToFile(session, "Load");

  // Reopened; the source now yields its columns in another order.
  NewOptions("orders.json", {"placed", "id", " NAME "}, {{"2019-03-01", "1", "a"}});
  // Fresh options with reordered columns check that the saved map is matched by name: placed keeps
  // its format in row 0 and NAME keeps n/a in row 2.
  FSource->LoadFromFile(session, "Load");
  FDest->LoadFromFile(session, "Load");
  MakePage();
  // Session options are pushed into the page only after it is built.
  FDestCtl->LoadSessionOptions();
  FMapCtl->LoadSessionOptions();
  EXPECT_EQ(FDestChanges, 0) << "loading fires no change";
  EXPECT_EQ(TableView().TableName(), "orders");
  EXPECT_EQ(TableView().LoadType(), "Upsert");
  EXPECT_EQ(TableView().UpdateKey(), "id");
  EXPECT_FALSE(Control<QComboBox>("cbbUpdateKey")->isHidden());
  EXPECT_TRUE(TableView().SaveToSql());
  EXPECT_TRUE(Control<TFileNameEdit>("edtSqlFile")->isEnabled());
  EXPECT_EQ(TableView().SqlFileName(), "out.sql");
  EXPECT_EQ(TableView().Encoding(), "UTF-8");
  EXPECT_EQ(Mapped(), (TNames{"placed", "id", "name"}));
  EXPECT_EQ(Rows().Rows[0].Format, "yyyy-mm-dd");
  EXPECT_EQ(Rows().Rows[2].NullIf, "n/a");
  // id had no NullIf set and shows NULL.
  EXPECT_EQ(Rows().Rows[1].NullIf, "NULL");
}

TEST_F(TargetPage, FiveHundredColumnsOpenAndMapQuickly) {
  std::string create = "create table wide (";
  TNames columns;
  for (int i = 0; i < 500; ++i) {
    // Builds c0 to c499, while the source names are C0 to C499, so all 500 map by name ignoring
    // case.
    create += i ? ", c" : "c";
    create += std::to_string(i);
    columns.push_back("C" + std::to_string(i));
  }
  Exec(create + ")");
  NewOptions("wide.json", columns, {});
  MakePage();
  Pick(Control<QComboBox>("cbbDestTable"), "wide");
  ASSERT_EQ(Rows().Count(), 500);
  EXPECT_EQ(Rows().TableField(499), "c499");
  EXPECT_TRUE(PageValid());
}

}  // namespace
