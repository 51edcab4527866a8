// The "Child Tables" array mode on the Target page: "Create Table" designs
// the parent and its child tables from every record and makes them all; the
// page names the child tables it fills and stops a run whose parent table
// lacks some of them.
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "TargetPageFixture.h"
#include "json/JsonReader.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableScanWait.h"
#include "ui/destination/CreateTableWindow.h"

namespace {

using TNames = std::vector<std::string>;

// Two levels: items hold parts; tags are scalars; one record has no arrays.
const char* const kOrders =
    R"({"id": 1, "name": "a", "items": [{"sku": "A", "qty": 2, "parts": [{"n": 1}, {"n": 2}]}, {"sku": "B", "qty": 1, "parts": []}], "tags": ["x", "y"]}
{"id": 2, "name": "b", "items": [{"sku": "C", "qty": 5}], "tags": []}
{"id": 3, "name": "c"}
)";


// Waits for the pass the dialog starts when shown, looks, then presses OK.
class TChildTablesWindow : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;
  bool ScannedWhenShown = false, StatementsPage = false;
  TNames Columns, Children, Statements, Listed;

 protected:
  void Show(TCreateTableDlg& dialog) override {
    ScannedWhenShown = ShowAndWaitForScan(dialog);
    for (const auto& r : dialog.Columns().Rows())
      Columns.push_back(r.Name + " " + r.Type + (r.PrimaryKey ? " key" : ""));
    Children = dialog.ChildTableNames();
    Statements = dialog.Statements();
    auto* pages = dialog.findChild<QTabWidget*>("pgcTable");
    StatementsPage = pages->isTabVisible(2) && pages->tabText(2) == "Statements";
    pages->setCurrentIndex(2);
    auto* list = dialog.findChild<QListWidget*>("lstStatements");
    for (int i = 0; i < list->count(); ++i) Listed.push_back(list->item(i)->text().toStdString());
    dialog.Confirm();
  }
};

class ChildTablesTarget : public TTargetPageTest {
 protected:
  void Source(const std::string& mode = kChildTables) {
    std::ofstream((dir_ / "orders.json").string()) << kOrders;
    NewOptions("orders.json", {}, {});
    FSource->ArrayDataMode = mode;
    FSource->Sublevel = 2;
    FSource->LoadColumns();
    MakePage();
  }
  void Exec(const std::string& sql) { FFactory->GetConnection()->ExecSql(sql); }
  std::string Label() {
    auto* label = Control<QLabel>("lblChildTables");
    return label->isHidden() ? "(hidden)" : label->text().toStdString();
  }
};

TEST_F(ChildTablesTarget, CreateTableDesignsAndMakesTheParentWithItsChildTables) {
  Source();
  auto window = std::make_unique<TChildTablesWindow>(nullptr, FPrompts);
  TChildTablesWindow* seen = window.get();
  TableView().SetCreateTableDialog(std::move(window));
  EXPECT_EQ(Label(), "Child tables: New creates the table together with the child tables of its arrays.");
  Control<QToolButton>("btnNewTable")->click();

  EXPECT_TRUE(seen->ScannedWhenShown);
  EXPECT_TRUE(seen->StatementsPage);
  // The arrays are no columns of the parent; its rowid gets a name to refer to.
  EXPECT_EQ(seen->Columns, (TNames{"_id INTEGER key", "id INTEGER", "name TEXT"}));
  TNames children = seen->Children;
  std::sort(children.begin(), children.end());
  EXPECT_EQ(children, (TNames{"orders_items", "orders_items_parts", "orders_tags"}));
  // The parent's statement first, then a table and an index per child table.
  ASSERT_EQ(seen->Statements.size(), 7u);
  EXPECT_TRUE(seen->Statements[0].starts_with("create table [orders] (\n[_id] INTEGER")) << seen->Statements[0];
  for (std::size_t i = 1; i < seen->Statements.size(); ++i)
    EXPECT_NE(seen->Statements[i].find(i % 2 ? "FOREIGN KEY" : "create index"), std::string::npos)
        << seen->Statements[i];
  ASSERT_EQ(seen->Listed.size(), seen->Statements.size());
  EXPECT_EQ(seen->Listed[0], seen->Statements[0] + ";");

  EXPECT_EQ(FPrompts.SqlMessages.back().first, "Table created.");
  EXPECT_EQ(TableView().TableName(), "orders");
  EXPECT_EQ(Db("select count(*) from sqlite_master where type = 'table'"), "4");
  EXPECT_EQ(Db("select \"table\" || '.' || \"to\" from pragma_foreign_key_list('orders_items')"), "orders._id");
  EXPECT_EQ(Db("select \"table\" || '.' || \"to\" from pragma_foreign_key_list('orders_items_parts')"),
            "orders_items._id");
  EXPECT_EQ(Db("select group_concat(name, ',') from pragma_table_info('orders_items')"),
            "_id,orders_id,_index,sku,qty");
  // The page names what the run fills, found by the foreign keys.
  EXPECT_EQ(Label(), "Child tables: orders_items, orders_tags, orders_items_parts");
  EXPECT_TRUE(PageValid()) << FPrompts.Last();
}

// All or nothing: a child table that cannot be made takes its parent back.
TEST_F(ChildTablesTarget, ATableThatCannotBeMadeLeavesNoneOfThem) {
  Exec("create view orders_items_parts as select 1 as n");
  Source();
  auto window = std::make_unique<TChildTablesWindow>(nullptr, FPrompts);
  TableView().SetCreateTableDialog(std::move(window));
  Control<QToolButton>("btnNewTable")->click();
  ASSERT_EQ(FPrompts.Reported.size(), 1u);
  EXPECT_NE(FPrompts.Reported[0].find("orders_items_parts"), std::string::npos) << FPrompts.Reported[0];
  EXPECT_TRUE(FPrompts.SqlMessages.empty());
  EXPECT_EQ(Db("select count(*) from sqlite_master where type = 'table'"), "0");
  EXPECT_EQ(TableView().TableName(), "");
}

TEST_F(ChildTablesTarget, AParentWithoutItsChildTablesIsRefusedBeforeTheRun) {
  Exec("create table orders (_id integer primary key, id integer, name text)");
  Exec("create table orders_tags (orders_id integer references orders (_id), _index integer, value text)");
  Source();
  Pick(Control<QComboBox>("cbbDestTable"), "orders");
  EXPECT_EQ(Label(), "Child tables: orders_tags; missing: orders_items, orders_items_parts");
  EXPECT_FALSE(PageValid());
  EXPECT_EQ(FPrompts.Last(),
            "Child Tables: the arrays of table orders have no tables to go to: orders_items, orders_items_parts (each "
            "with a FOREIGN KEY to its parent table). Create the table with New, which makes its child tables too, "
            "or create them before the run.");

  // Made meanwhile: Next goes on.
  Exec(
      "create table orders_items (_id integer primary key, orders_id integer references orders (_id), _index "
      "integer, sku text, qty integer)");
  Exec(
      "create table orders_items_parts (orders_items_id integer references orders_items (_id), _index integer, n "
      "integer)");
  FPrompts.Messages.clear();
  EXPECT_TRUE(PageValid()) << FPrompts.Last();

  // Another array mode fills no child tables: nothing is shown or asked.
  Exec("drop table orders_items_parts");
  Source(kUseFirstItem);
  Pick(Control<QComboBox>("cbbDestTable"), "orders");
  EXPECT_EQ(Label(), "(hidden)");
  EXPECT_TRUE(TableView().Validate()) << FPrompts.Last();
}

}  // namespace
