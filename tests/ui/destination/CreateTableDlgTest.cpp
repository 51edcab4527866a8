/*
 * Exercises the Create Table dialog against a SQLite target, from the column design it builds out
 * of name and type proposals to the tables it creates and the command that drives it. Each fixture
 * test builds a SQLite table creator wired to the fixture's SQL executor, so a confirmed dialog
 * really runs its statements in the test database, and gives the dialog that creator, the
 * dictionary and the prompt recorder. Validation is tested both through the free CheckCreateTable
 * and through Confirm, which reports the first problem and selects its row. Through a window
 * subclass, the command path replaces showing the dialog with a callback that answers it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "TargetFixture.h"
#include "engine/NameValueList.h"
#include "sqlite/CreateTableCommand.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/TableCreateHelper.h"
#include "sqlite/TableCreator.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/destination/ColumnNaming.h"
#include "ui/destination/CreateTableDlg.h"
#include "ui/destination/CreateTableWindow.h"

namespace {

using TRows = TColumnRows;

// Keeps the pairs in the order given, and repeated names stay separate entries, as the proposals
// test with three "id" entries relies on.
TNameValueList Proposals(std::initializer_list<std::pair<const char*, const char*>> items) {
  TNameValueList list;
  for (const auto& [name, type] : items) list.Add(name, type);
  return list;
}

// A key column is also made not null, since the model clears the primary key whenever not-null is
// unchecked.
TCreateColumnsModel::TRow Column(const char* name, const char* type, bool key = false) {
  TCreateColumnsModel::TRow row;
  row.Name = name;
  row.Type = type;
  row.PrimaryKey = key;
  row.NotNull = key;
  return row;
}

class CreateTable : public TTargetTest {
 protected:
  // The creator gets the fixture's executor before the dialog is built over it, so Confirm and
  // ViewSql work on the test database.
  void SetUp() override {
    TTargetTest::SetUp();
    FCreator = TDBObjectFactory::CreateTableCreator("Sqlite");
    FCreator->SetExecutor(FFactory->GetSqlExecutor());
    FDialog = std::make_unique<TCreateTableDlg>(*FCreator, FFactory->GetDictionary(), FPrompts);
  }
  // The dialog was constructed with the creator, so it is destroyed first and never outlives it.
  void TearDown() override {
    FDialog.reset();
    FCreator.reset();
    TTargetTest::TearDown();
  }
  // Looks the grid up by object name and returns null when the dialog has none.
  QTableView* Grid(const char* name) { return FDialog->findChild<QTableView*>(name); }
  // Types are read in row order, so expectations line up with the grid from top to bottom.
  std::vector<std::string> Types() {
    std::vector<std::string> types;
    for (const auto& r : FDialog->Columns().Rows()) types.push_back(r.Type);
    return types;
  }

  std::unique_ptr<TTableCreator> FCreator;
  std::unique_ptr<TCreateTableDlg> FDialog;
};

// Traced: "id" against {"id"} gives "id_001"; when "id_001" is taken too, the suffix is added to
// that candidate, giving "id_001_001". Names are compared without case. With a limit of 8, the
// name is cut so that name plus "_001" fits in 8 characters, and a second clash moves on to
// "_002". The multibyte case keeps four whole characters, so the limit counts characters rather
// than bytes.
TEST(ColumnNaming, RepeatedNamesGetNumberedSuffixes) {
  const struct {
    const char* name;
    std::vector<std::string> used;
    int limit;
    const char* expected;
  } cases[] = {
      {"id", {}, 255, "id"},
      {"id", {"id"}, 255, "id_001"},
      {"id", {"id", "id_001"}, 255, "id_001_001"},
      {"ID", {"id"}, 255, "ID_001"},  // SQLite sees Id and id as one column
      {"abcdefgh", {"abcdefgh"}, 8, "abcd_001"},
      {"abcdefgh", {"abcdefgh", "abcd_001"}, 8, "abcd_002"},
      {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
       {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"},
       8,
       "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC_001"},
  };
  // SCOPED_TRACE puts the case's name into any failure message from the loop body.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UniqueColumnName(c.name, c.used, c.limit), c.expected);
  }
}

// Names are cleaned before they are made unique: "Price (USD)" becomes "Price_USD", "order.id"
// becomes "order_id" and "my table" becomes "my_table". The repeated ids then follow the
// UniqueColumnName rule, and an empty detected type falls back to NVARCHAR(255).
TEST_F(CreateTable, ProposalsAreNormalisedMadeUniqueAndKeepTheirDetectedTypes) {
  FDialog->FillFromProposals(
      Proposals({{"Price (USD)", "double"}, {"id", "integer"}, {"id", ""}, {"order.id", "text"}, {"id", "integer"}}),
      "my table", "");
  const auto& rows = FDialog->Columns().Rows();
  ASSERT_EQ(rows.size(), 5u);
  const char* names[] = {"Price_USD", "id", "id_001", "order_id", "id_001_001"};
  const char* types[] = {"double", "integer", "NVARCHAR(255)", "text", "integer"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].Name, names[i]);
    EXPECT_EQ(rows[i].Type, types[i]);
    // Rows start without constraints or default, whatever the proposal held.
    EXPECT_FALSE(rows[i].NotNull || rows[i].PrimaryKey || rows[i].AutoIncrement || !rows[i].Default.empty());
  }
  EXPECT_EQ(FDialog->TableName(), "my_table");
  EXPECT_EQ(FDialog->findChild<QComboBox*>("cbbFieldTypeMode")->currentText(), "Auto Detect");
  // SQLite has no schemas: the schema row stays hidden.
  EXPECT_TRUE(FDialog->findChild<QComboBox*>("cbbSchema")->isHidden());
}

TEST_F(CreateTable, FieldTypeModeSetsEveryTypeAndAutoDetectRestoresTheDetectedOnes) {
  FDialog->FillFromProposals(Proposals({{"a", "integer"}, {"b", "datetime"}}), "t", "");
  // Inserted at index 2, after both proposals, with an empty type to show what Auto Detect
  // restores for a row that was never detected.
  FDialog->Columns().InsertRow(2);  // the user's own row has no detected type
  auto* mode = FDialog->findChild<QComboBox*>("cbbFieldTypeMode");
  QStringList modes;
  for (int i = 0; i < mode->count(); ++i) modes << mode->itemText(i);
  EXPECT_EQ(modes, (QStringList{"Auto Detect", "nvarchar(255)", "clob"}));
  // Picking a fixed type overwrites every row, the user's own row included.
  mode->setCurrentText("clob");
  EXPECT_EQ(Types(), (std::vector<std::string>{"clob", "clob", "clob"}));
  // Auto Detect puts back each row's detected type, which is empty for the inserted row.
  mode->setCurrentText("Auto Detect");
  EXPECT_EQ(Types(), (std::vector<std::string>{"integer", "datetime", ""}));
}

TEST_F(CreateTable, UncheckingNotNullClearsPrimaryKeyAndAutoIncrement) {
  FDialog->FillFromProposals(Proposals({{"id", "INTEGER"}}), "t", "");
  TCreateColumnsModel& m = FDialog->Columns();
  // Checked in this order, each one succeeding because its prerequisite is already set.
  for (int c :
       {TCreateColumnsModel::clmNotNull, TCreateColumnsModel::clmPrimaryKey, TCreateColumnsModel::clmAutoIncrement})
    ASSERT_TRUE(m.setData(m.index(0, c), Qt::Checked, Qt::CheckStateRole));
  // Clearing only the key leaves not-null and auto increment as they were.
  m.setData(m.index(0, TCreateColumnsModel::clmPrimaryKey), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_TRUE(m.Row(0).NotNull && m.Row(0).AutoIncrement);
  // Clearing not-null takes the key and auto increment with it.
  m.setData(m.index(0, TCreateColumnsModel::clmNotNull), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_FALSE(m.Row(0).NotNull || m.Row(0).PrimaryKey || m.Row(0).AutoIncrement);
}

TEST_F(CreateTable, InsertGoesAfterTheSelectedRowAndDeleteNeedsASelection) {
  // An empty proposal list leaves both grids empty, so the two deletes have no selection to act
  // on.
  FDialog->FillFromProposals({}, "t", "");
  FDialog->DeleteColumn();
  FDialog->DeleteIndex();
  EXPECT_EQ(FPrompts.Messages, (std::vector<std::string>{"Please select the COLUMN you want to delete.",
                                                         "Please select the INDEX you want to delete."}));
  // The first insert also becomes the current row, so the next insert lands after it.
  FDialog->InsertColumn();  // empty grid: at the top
  FDialog->Columns().setData(FDialog->Columns().index(0, 0), "a", Qt::EditRole);
  FDialog->InsertColumn();  // after the selected row 1
  FDialog->Columns().setData(FDialog->Columns().index(1, 0), "b", Qt::EditRole);
  // With row 0 selected the new empty row goes to index 1, between "a" and "b".
  Grid("grdColumns")->setCurrentIndex(FDialog->Columns().index(0, 0));
  FDialog->InsertColumn();
  std::vector<std::string> names;
  for (const auto& r : FDialog->Columns().Rows()) names.push_back(r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "", "b"}));
  // Delete removes the current row, so the empty row goes and two remain.
  FDialog->DeleteColumn();  // the inserted row is the selected one
  EXPECT_EQ(FDialog->Columns().rowCount(), 2);
  FDialog->InsertIndex();
  FDialog->DeleteIndex();
  EXPECT_EQ(FDialog->Indexes().rowCount(), 0);
  // Only the two messages from the first deletes were recorded; the later ones had a selection.
  EXPECT_EQ(FPrompts.Messages.size(), 2u);
}

// The table name is checked first, then the columns, then the indexes, and the first failure wins.
// Row is zero-based while the message counts from 1, so the unnamed second column gives Row 1 and
// "Row: 2". The valid case gives kNone, Row -1 and an empty message.
TEST_F(CreateTable, ChecksRunInOrderAndNameTheRow) {
  using P = TCreateTableProblem;
  TRows two = {Column("id", "INTEGER"), Column("name", "TEXT")};
  const struct {
    const char* label;
    std::string table;
    TRows columns;
    TIndexRows indexes;
    P::TPlace place;
    int row;
    std::string message;
  } cases[] = {
      {"no table", "  ", two, {}, P::kTableName, -1, "Please input Table Name"},
      {"table char", "a(b", two, {}, P::kTableName, -1, "Table Name can not contain char \" (  \"."},
      {"no columns", "t", {}, {}, P::kColumns, -1, "No Field, Please add"},
      {"no name",
       "t",
       {Column("id", "INTEGER"), Column(" ", "TEXT")},
       {},
       P::kColumns,
       1,
       "Please input Field Name, Row: 2"},
      {"field char",
       "t",
       {Column("a b", "TEXT")},
       {},
       P::kColumns,
       0,
       "Field Name can not contain char \"    \". Row: 1"},
      {"no type", "t", {Column("a", "")}, {}, P::kColumns, 0, "Please select Data Type, Row: 1"},
      {"lob key", "t", {Column("a", "blob", true)}, {}, P::kColumns, 0, "can not set primary key to data type blob"},
      {"duplicate",
       "t",
       {Column("id", "INTEGER"), Column("id", "TEXT")},
       {},
       P::kColumns,
       1,
       "Duplicate column name \"id\" at row 1 and row 2"},
      {"no index name", "t", two, {{"", "id", "UNIQUE"}}, P::kIndexes, 0, "Please input Index Name, Row: 1"},
      {"index char",
       "t",
       two,
       {{"i$", "id", "UNIQUE"}},
       P::kIndexes,
       0,
       "Index Name can not contain char \" $  \". Row: 1"},
      {"no index columns", "t", two, {{"i", " ", "UNIQUE"}}, P::kIndexes, 0, "Please input Columns, Row: 1"},
      {"duplicate index",
       "t",
       two,
       {{"i", "id", "UNIQUE"}, {"i", "name", "NON_UNIQUE"}},
       P::kIndexes,
       1,
       "Duplicate index name \"i\" at row 1 and row 2"},
      {"valid", "t", two, {{"i", "id", "UNIQUE"}}, P::kNone, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Checks the inputs directly, with no dialog involved.
    const P p = CheckCreateTable(*FCreator, c.table, c.columns, c.indexes);
    EXPECT_EQ(p.Place, c.place);
    EXPECT_EQ(p.Row, c.row);
    EXPECT_EQ(p.Message, c.message);
  }
}

TEST_F(CreateTable, OkWithTwoIdRowsReportsTheDuplicateAndSelectsTheRow) {
  FDialog->FillFromProposals(Proposals({{"id", "INTEGER"}, {"v", "TEXT"}}), "t", "");
  // Renaming the second row to "id" makes a duplicate that Confirm must catch.
  FDialog->Columns().setData(FDialog->Columns().index(1, 0), "id", Qt::EditRole);
  FDialog->Confirm();
  EXPECT_EQ(FPrompts.Last(), "Duplicate column name \"id\" at row 1 and row 2");
  // Confirm moves the grid's current row to the offending duplicate.
  EXPECT_EQ(Grid("grdColumns")->currentIndex().row(), 1);
  EXPECT_FALSE(FDialog->Created());
  EXPECT_EQ(Db("select count(*) from sqlite_master where name='t'"), "0");
}

TEST_F(CreateTable, ViewSqlShowsTheCreatorsStatementAndViewFormReturns) {
  FDialog->FillFromProposals(Proposals({{"id", "INTEGER"}, {"note", "TEXT"}}), "orders", "");
  TCreateColumnsModel& m = FDialog->Columns();
  for (int c :
       {TCreateColumnsModel::clmNotNull, TCreateColumnsModel::clmPrimaryKey, TCreateColumnsModel::clmAutoIncrement})
    m.setData(m.index(0, c), Qt::Checked, Qt::CheckStateRole);
  // Besides the key flags on id, note gets a default, so the statement shows both constraint
  // forms.
  m.setData(m.index(1, TCreateColumnsModel::clmDefault), "n/a", Qt::EditRole);
  FDialog->ViewSql();
  // The creator's text uses CRLF line ends and square-bracket quoting; the default is quoted as a
  // string.
  EXPECT_EQ(FDialog->SqlText().toStdString(),
            "create table [orders] (\r\n[id] INTEGER not null  PRIMARY KEY AUTOINCREMENT,\r\n"
            "[note] TEXT DEFAULT 'n/a' \r\n)\r\n");
  auto* change = FDialog->findChild<QToolButton*>("btnChangeView");
  // While the SQL is shown the button reads "View SQL" and the design panel is hidden; ViewForm
  // reverses both.
  EXPECT_EQ(change->text(), "View SQL");
  EXPECT_TRUE(FDialog->findChild<QWidget*>("pnlDesign")->isHidden());
  FDialog->ViewForm();
  EXPECT_EQ(change->text(), "View Form");
  EXPECT_FALSE(FDialog->findChild<QWidget*>("pnlDesign")->isHidden());
}

TEST_F(CreateTable, OkCreatesTheTableWithAwkwardNamesAndShowsTheStatement) {
  // The bracketed table name loses its brackets and "o'k" loses its quote, as the field list read
  // back below shows.
  FDialog->FillFromProposals(Proposals({{"id", "INTEGER"}, {"pr\xC3\xABis", "REAL"}, {"o'k", "TEXT"}}),
                             "b\xC3\xBC[cher]", "");
  EXPECT_EQ(FDialog->TableName(),
            "b\xC3\xBC"
            "cher");
  FDialog->Indexes().InsertRow(0);
  TCreateIndexesModel& ix = FDialog->Indexes();
  ix.setData(ix.index(0, 0), "ix", Qt::EditRole);
  ix.setData(ix.index(0, 1), "pr\xC3\xABis", Qt::EditRole);
  FDialog->Confirm();
  // On failure, streams the last prompt so the engine's reason shows.
  ASSERT_TRUE(FDialog->Created()) << FPrompts.Last();
  ASSERT_EQ(FPrompts.SqlMessages.size(), 1u);
  EXPECT_EQ(FPrompts.SqlMessages[0].first, "Table created.");
  // The reported statement is exactly the creator's SQL text.
  EXPECT_EQ(FPrompts.SqlMessages[0].second, FCreator->GetSqlText());
  EXPECT_EQ(FDialog->result(), QDialog::Accepted);
  EXPECT_EQ(FFactory->GetDictionary()->GetFieldNames("",
                                                     "b\xC3\xBC"
                                                     "cher"),
            (std::vector<std::string>{"id", "pr\xC3\xABis", "ok"}));
  // The index typed as "ix" is created with the table name appended to it.
  EXPECT_EQ(Db("select count(*) from sqlite_master where type='index' and name='ix_b\xC3\xBC"
               "cher'"),
            "1");
}

TEST_F(CreateTable, AnEngineErrorIsShownAndTheDialogStaysOpen) {
  // The table already exists, so the engine rejects the create statement.
  Exec("create table t (a)");
  FDialog->FillFromProposals(Proposals({{"a", "TEXT"}}), "t", "");
  FDialog->Confirm();
  EXPECT_FALSE(FDialog->Created());
  EXPECT_NE(FPrompts.Last().find("already exists"), std::string::npos) << FPrompts.Last();
  // As the error handler reports it, not as a plain message.
  EXPECT_EQ(FPrompts.Reported, FPrompts.Messages);
  EXPECT_TRUE(FPrompts.SqlMessages.empty());
}

TEST_F(CreateTable, ViewOnlyShowsTheStructureAndOkJustCloses) {
  Exec("create table t (id integer primary key, name text not null default 'x')");
  Exec("create unique index ux on t(name)");
  // Loads the existing table's structure from the dictionary instead of proposals.
  FDialog->ShowViewOnly(*FFactory->GetDictionary()->GetTableInfo("", "t"));
  const auto& rows = FDialog->Columns().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].PrimaryKey);
  EXPECT_EQ(rows[1].Name, "name");
  EXPECT_TRUE(rows[1].NotNull);
  ASSERT_EQ(FDialog->Indexes().rowCount(), 1);
  EXPECT_EQ(FDialog->Indexes().Rows()[0].Kind, "UNIQUE");
  // In view-only mode cells cannot be edited and the insert button is hidden.
  EXPECT_FALSE(FDialog->Columns().flags(FDialog->Columns().index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(FDialog->findChild<QToolButton*>("btnInsertColumn")->isHidden());
  // Confirm only accepts: nothing is created and no message is shown.
  FDialog->Confirm();
  EXPECT_EQ(FDialog->result(), QDialog::Accepted);
  EXPECT_FALSE(FDialog->Created());
  EXPECT_TRUE(FPrompts.Messages.empty() && FPrompts.SqlMessages.empty());
}

// The core's command runs the window's dialog and learns the created name.
class TAnsweringWindow : public TCreateTableWindow {
 public:
  using TCreateTableWindow::TCreateTableWindow;
  // Called in place of showing the dialog, so it must be set before the command shows one; an
  // empty std::function throws when called.
  std::function<void(TCreateTableDlg&)> Answer;

 protected:
  void Show(TCreateTableDlg& dialog) override { Answer(dialog); }
};

TEST_F(CreateTable, TheCommandGetsTheNameTypedInTheDialog) {
  // The helper supplies the default table name and plain field names that the command hands to the
  // dialog.
  TTableCreateHelper helper;
  helper.DefaultTableName = "people";
  helper.PlainFieldNames = {"id", "name"};
  TCreateTableCommand command;
  command.SetTableCreator(FCreator.get());
  command.SetCreateHelper(&helper);
  command.SetDictionary(FFactory->GetDictionary());
  TAnsweringWindow window(nullptr, FPrompts);
  command.SetDialog(&window);
  // Confirming creates "people" and makes ShowForSource return true with that name.
  window.Answer = [](TCreateTableDlg& d) { d.Confirm(); };
  EXPECT_TRUE(command.ShowForSource());
  EXPECT_EQ(command.GetTableName(), "people");
  // Rejecting makes ShowForSource return false.
  window.Answer = [](TCreateTableDlg& d) { d.reject(); };
  EXPECT_FALSE(command.ShowForSource());
}

}  // namespace
