/*
 * Drives the main window end to end over real SQLite files: logon and logoff through a scripted
 * logon form, the object tree and its commands, editor pages in the MDI pager, workspace files,
 * the remembered window layout and the start-up path. Each test logs on through LogonTo, which
 * sets the file on the scripted form and then calls Logon. prompts_ records every message,
 * question and opened path, so the tests compare those records and no real message box is shown.
 * Several tests run the tree against a busy editor or a second SQLite connection, take the
 * connection's recursive mutex as the sign of who holds it, and use timers to act on modal boxes
 * that would otherwise block the test.
 */
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/FerrobaseSessionObjectFactory.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Registry.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/SqliteConnection.h"
#include "ui/common/ConnectionLease.h"
#include "ui/main/DBConvertFormManager.h"
#include "ui/main/DBObjectView.h"
#include "ui/main/MDIPager.h"
#include "ui/main/MainForm.h"
#include "ui/main/MainTestFixture.h"
#include "ui/main/Workspace.h"
#include "ui/sqleditor/SqlEditorLauncher.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/wizard/ImportWizards.h"
#include "ui/wizard/WizardWindow.h"
#include "valueparse/ValueParseClasses.h"

namespace {

// Two tables and two views, so that each tree folder gets two children; the insert gives orders
// one row to show.
const char* const kShop =
    "create table orders (id integer primary key autoincrement, item text);"
    "create table customers (id integer, name text);"
    "insert into orders (item) values ('tea');"
    "create view big_orders as select * from orders;"
    "create view a_names as select name from customers;";

// The scripted logon form is installed after the window is built, so every Logon call reads
// logon_.File and shows no real dialog.
class MainFormTest : public MainTestFixture {
 protected:
  void SetUp() override {
    MainTestFixture::SetUp();
    form_ = std::make_unique<TMainForm>(db_.get(), prompts_);
    db_->SetLogonForm(&logon_);  // in place of the dialog the window made
  }
  void TearDown() override {
    // The window is destroyed first so that it is gone before the base fixture tears down.
    form_.reset();
    MainTestFixture::TearDown();
  }

  // ASSERT_TRUE inside a void helper ends only this helper; the calling test carries on after a
  // failed logon.
  void LogonTo(const std::string& file) {
    logon_.File = file;
    form_->Logon();
    ASSERT_TRUE(form_->IsLoggedOn());
  }
  // Collects the column-0 texts of the direct children in tree order, so they can be compared with
  // the dictionary's lists.
  static std::vector<std::string> Children(QTreeWidgetItem* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->childCount(); ++i) names.push_back(node->child(i)->text(0).toStdString());
    return names;
  }
  void Select(QTreeWidgetItem* item) { form_->ObjectView()->Tree()->setCurrentItem(item); }
  // Looks only at direct children and matches the exact text; a null result is how tests check
  // that a node is gone.
  QTreeWidgetItem* Find(QTreeWidgetItem* node, const char* name) {
    for (int i = 0; i < node->childCount(); ++i)
      if (node->child(i)->text(0) == name) return node->child(i);
    return nullptr;
  }
  // Main-window actions and the tree view's own commands are looked up separately, each by object
  // name.
  bool Enabled(const char* action) { return form_->Action(action)->isEnabled(); }
  bool TreeCommandEnabled(const char* action) { return form_->ObjectView()->Command(action)->isEnabled(); }

  TScriptedLogonForm logon_;
  std::unique_ptr<TMainForm> form_;
};

// Commands that need a connection: disabled before logon and after logoff, enabled while logged
// on.
const char* const kLoggedOnActions[] = {"actLogoff",          "act1To1",          "actNTo1",
                                        "actQuery",           "actOpenSql",       "actOpen1To1Session",
                                        "actOpenNTo1Session", "actOpenWorkspace", "actSaveWorkspace",
                                        "actCreateBatchFile"};

TEST_F(MainFormTest, LogonToAnExistingFileFillsTheTreeAndEnablesTheCommands) {
  EXPECT_EQ(form_->windowTitle().toStdString(), "Ferrolune");
  for (const char* name : kLoggedOnActions) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("actLogon"));
  EXPECT_FALSE(form_->findChild<QToolButton*>("btnTaskList")->isEnabled());

  LogonTo(MakeDatabase("shop.db", kShop));
  for (const char* name : kLoggedOnActions) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("actLogon"));
  EXPECT_TRUE(form_->findChild<QToolButton*>("btnTaskList")->isEnabled());

  QTreeWidget* tree = form_->ObjectView()->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "shop.db");
  // After logon the root is expanded and holds exactly the Tables and Views folders.
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0).toStdString(), "Tables");
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "Views");
  // The dictionary's order, without SQLite's own tables.
  TDBDictionary* dictionary = db_->GetDictionary();
  // The vectors are compared whole, so the order counts as well as the names.
  EXPECT_EQ(Children(root->child(0)), dictionary->GetTables(""));
  EXPECT_EQ(Children(root->child(1)), dictionary->GetViews(""));
  EXPECT_EQ(Children(root->child(0)).size(), 2u);
  EXPECT_EQ(Children(root->child(1)).size(), 2u);
  // Nothing selected yet: the table-only commands wait for a table.
  for (const char* name : {"actRefresh", "actCreateTable", "actViewTableData"}) EXPECT_TRUE(TreeCommandEnabled(name));
  // Of the tree commands checked here, only Drop starts disabled, because it needs a table node
  // selected.
  EXPECT_FALSE(TreeCommandEnabled("actDropTable"));
  // The schema controls exist for server databases only.
  EXPECT_TRUE(form_->findChild<QWidget*>("cbbSchema")->isHidden());
}

// A path with no file behind it becomes a new database whose Tables and Views folders are empty.
TEST_F(MainFormTest, LogonToAMissingFileCreatesAnEmptyDatabase) {
  const std::string file = Path("new.db");
  LogonTo(file);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(form_->ObjectView()->TablesNode()->childCount(), 0);
  EXPECT_EQ(form_->ObjectView()->ViewsNode()->childCount(), 0);
}

TEST_F(MainFormTest, CancelledLogonAtStartLeavesTheImportsDisabled) {
  TSettings::SetShowLaunch(true);
  form_->FormShown();  // the start dialog would need a logon: it must not come up
  // The logon was offered once and, with no file given to the scripted form, left the window
  // logged off with only Logon enabled.
  EXPECT_EQ(logon_.Shown, 1);
  EXPECT_FALSE(form_->IsLoggedOn());
  EXPECT_FALSE(Enabled("act1To1"));
  EXPECT_FALSE(Enabled("actNTo1"));
  EXPECT_TRUE(Enabled("actLogon"));
}

TEST_F(MainFormTest, TreeFollowsCreateAndDrop) {
  LogonTo(MakeDatabase("shop.db", kShop));
  // The table is created on the window's own connection; the tree shows it only after Refresh.
  db_->GetConnection()->ExecSql("create table zebra (x)");
  form_->ObjectView()->Command("actRefresh")->trigger();
  EXPECT_NE(Find(form_->ObjectView()->TablesNode(), "zebra"), nullptr);

  Select(Find(form_->ObjectView()->TablesNode(), "zebra"));
  // A false answer declines the confirm question, so both the table and its node stay.
  prompts_.Answer = false;
  form_->ObjectView()->DropTable();
  EXPECT_EQ(prompts_.Questions, std::vector<std::string>{"Drop table zebra?"});
  EXPECT_NE(Find(form_->ObjectView()->TablesNode(), "zebra"), nullptr);

  // With a yes the drop goes through, and the Tables folder must then match the dictionary
  // exactly, with no message shown.
  prompts_.Answer = true;
  Select(Find(form_->ObjectView()->TablesNode(), "zebra"));
  form_->ObjectView()->DropTable();
  EXPECT_EQ(Find(form_->ObjectView()->TablesNode(), "zebra"), nullptr);
  EXPECT_EQ(db_->GetDictionary()->GetTables(""), Children(form_->ObjectView()->TablesNode()));
  EXPECT_TRUE(prompts_.Messages.empty());
}

TEST_F(MainFormTest, DropFailureIsShownAndTheTreeStays) {
  LogonTo(MakeDatabase("shop.db", kShop));
  // Another connection drops the table behind the tree's back.
  db_->GetConnection()->ExecSql("drop table customers");
  // The node is still in the tree because no Refresh ran, so the drop reaches SQLite and fails
  // with "no such table".
  Select(Find(form_->ObjectView()->TablesNode(), "customers"));
  form_->ObjectView()->DropTable();
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_NE(prompts_.Messages[0].find("no such table"), std::string::npos) << prompts_.Messages[0];
  // As the application's error handler reports errors: the log and the error window.
  EXPECT_EQ(prompts_.Reported, prompts_.Messages);
  EXPECT_NE(Find(form_->ObjectView()->TablesNode(), "customers"), nullptr);
}

TEST_F(MainFormTest, ADropWaitingForAnotherProcessKeepsTheWindowAliveAndStops) {
  const std::string file = MakeDatabase("shop.db", kShop);
  LogonTo(file);
  form_->show();
  // Another connection holds the file's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The exclusive transaction keeps the write lock until the commit or close below, so the
  // window's DROP has to wait for it.
  ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

  struct Case {
    bool stop;  // the user stops the wait; else the other one lets go
    bool tableStays;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    int ticks = 0;  // the window's timers go on while the drop waits
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A 50 ms ticker over an 800 ms wait would reach about 16 ticks; at least 10 shows that the
    // event loop kept running while the drop waited.
    ticker.start(50);
    bool boxShown = false;
    // At 800 ms the drop is still waiting, and the active modal widget must be the box named
    // WaitBox.
    QTimer::singleShot(800, [&] {
      QWidget* box = QApplication::activeModalWidget();
      boxShown = box && box->objectName() == "WaitBox";
      // Only in the stop case with the box up is Stop clicked; in every other case the commit
      // releases the lock so that the drop can finish.
      if (c.stop && boxShown)
        box->findChild<QPushButton*>("btnStop")->click();
      else
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    Select(Find(form_->ObjectView()->TablesNode(), "customers"));
    QElapsedTimer clock;
    clock.start();
    form_->ObjectView()->DropTable();
    ticker.stop();
    EXPECT_TRUE(boxShown);
    EXPECT_GE(ticks, 10);
    // Under 3 seconds means the drop ended soon after the 800 ms action.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(Find(form_->ObjectView()->TablesNode(), "customers") != nullptr, c.tableStays);
  }
  // Neither stopping the wait nor waiting it out may produce a message.
  EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages[0];
  sqlite3_close(other);
}

TEST_F(MainFormTest, TheTreeShowsATableAWizardMade) {
  const std::string file = MakeDatabase("shop.db", kShop);
  LogonTo(file);
  // The wizard builds its session through the application's session factory.
  static const bool registered = [] {
    RegisterValueParseClasses();
    RegisterEngineClasses();
    RegisterJsonClasses();
    RegisterJsonSourceClasses();
    return true;
  }();
  (void)registered;
  TFerrobaseSessionObjectFactory sessions;
  // The factory points at a local here, so it is cleared again right after ImportNTo1 returns.
  SetSessionObjectFactory(&sessions);
  bool wizardShown = false;
  QTimer closer;  // goes with the test, also when no wizard came up
  closer.setSingleShot(true);
  // Fires 50 ms into the wizard's modal loop. It records whether the modal widget is a
  // TWizardWindow, creates a table through a separate connection, then closes the wizard so that
  // ImportNTo1 returns.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* wizard = QApplication::activeModalWidget();
    wizardShown = qobject_cast<TWizardWindow*>(wizard) != nullptr;
    // What an import into a new table leaves behind.
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "create table imported(x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (wizard) wizard->close();
  });
  closer.start(50);
  form_->ImportNTo1();
  SetSessionObjectFactory(nullptr);
  EXPECT_TRUE(wizardShown) << prompts_.Last();
  // The table made outside the window shows up, so the tree was read again after the wizard
  // closed.
  EXPECT_NE(Find(form_->ObjectView()->TablesNode(), "imported"), nullptr);
}

TEST_F(MainFormTest, LogoffAsksBeforeUnsavedTextIsLost) {
  LogonTo(MakeDatabase("shop.db", kShop));
  form_->OpenStatementPage("select 1");  // the program's text, not the user's
  TSqlForm* typed = form_->FormManager()->NewQueryPage();
  typed->findChild<QsciScintilla*>("edtSql")->insert("select 'keep me'");
  // Only the typed page counts as unsaved text, so exactly one question comes up; declining keeps
  // the logon and both pages.
  prompts_.Answer = false;
  form_->Logoff();
  Settle();
  EXPECT_EQ(prompts_.Questions, std::vector<std::string>{"The SQL editor Query has unsaved text. Close it anyway?"});
  EXPECT_TRUE(form_->IsLoggedOn());
  EXPECT_EQ(form_->Pager()->Count(), 2);

  prompts_.Answer = true;
  // With a yes, Logoff closes both pages and logs off; the same question was asked once more,
  // making two in all.
  form_->Logoff();
  Settle();
  EXPECT_FALSE(form_->IsLoggedOn());
  EXPECT_EQ(form_->Pager()->Count(), 0);
  EXPECT_EQ(prompts_.Questions.size(), 2u);
}

TEST_F(MainFormTest, TreeCommandsNeedTheRightNode) {
  LogonTo(MakeDatabase("shop.db", kShop));
  TDBObjectView* view = form_->ObjectView();
  QTreeWidgetItem* root = view->Tree()->topLevelItem(0);
  QTreeWidgetItem* aView = Find(view->ViewsNode(), "big_orders");
  // Each case selects a node of the wrong kind and calls the command directly, past the disabled
  // actions. Each must give exactly one message, no question and no page.
  struct Case {
    QTreeWidgetItem* node;
    // A pointer to a TDBObjectView member that takes no arguments; it is called through ->* in the
    // loop.
    void (TDBObjectView::*command)();
    const char* message;
  } cases[] = {
      {view->TablesNode(), &TDBObjectView::DropTable, "Please select a table."},
      {aView, &TDBObjectView::DropTable, "Please select a table."},
      {root, &TDBObjectView::ViewTableStruct, "Please select a table."},
      {view->ViewsNode(), &TDBObjectView::ViewTableData, "Please select a table or view."},
      {root, &TDBObjectView::ViewTableData, "Please select a table or view."},
  };
  for (const Case& c : cases) {
    prompts_.Messages.clear();
    Select(c.node);
    (view->*c.command)();
    EXPECT_EQ(prompts_.Messages, std::vector<std::string>{c.message}) << c.node->text(0).toStdString();
  }
  EXPECT_TRUE(prompts_.Questions.empty());
  EXPECT_EQ(form_->Pager()->Count(), 0);

  // Drop and View Table Struct are offered for a table node only.
  Select(Find(view->TablesNode(), "orders"));
  EXPECT_TRUE(TreeCommandEnabled("actDropTable"));
  EXPECT_TRUE(TreeCommandEnabled("actViewTableStruct"));
  Select(aView);
  EXPECT_FALSE(TreeCommandEnabled("actDropTable"));
  EXPECT_FALSE(TreeCommandEnabled("actViewTableStruct"));
  EXPECT_TRUE(TreeCommandEnabled("actViewTableData"));
}

TEST_F(MainFormTest, DoubleClickOnAViewOpensItsDataInAnEditor) {
  LogonTo(MakeDatabase("shop.db", kShop));
  QTreeWidgetItem* aView = Find(form_->ObjectView()->ViewsNode(), "big_orders");
  Select(aView);
  // The signal is emitted directly, as a double click would emit it. The page caption is a space
  // followed by the dictionary's select-all SQL for the view.
  emit form_->ObjectView()->Tree()->itemDoubleClicked(aView, 0);
  ASSERT_EQ(form_->Pager()->Count(), 1);
  const std::string caption = form_->Pager()->Caption(0).toStdString();
  EXPECT_EQ(caption, " " + db_->GetDictionary()->GetSelectAllSql("", "big_orders"));
  // One page is enough to show the tab strip.
  EXPECT_TRUE(form_->Pager()->Tabs()->isVisibleTo(form_.get()));
}

TEST_F(MainFormTest, AnUnreadableSqlFileIsSaidAndLeavesNoPage) {
  LogonTo(MakeDatabase("shop.db", kShop));
  // For an unreadable file OpenSqlFilePage returns null, leaves no page and shows one message that
  // names the file.
  EXPECT_EQ(form_->FormManager()->OpenSqlFilePage(Path("missing.sql")), nullptr);
  Settle();
  EXPECT_EQ(form_->Pager()->Count(), 0);
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_NE(prompts_.Messages[0].find("missing.sql"), std::string::npos) << prompts_.Messages[0];
}

TEST_F(MainFormTest, AnEditorGivesUpItsRowCountForATreeCommand) {
  LogonTo(MakeDatabase("shop.db", kShop));
  form_->show();
  // The recursive CTE counts up to a billion rows, so the editor is still busy counting when
  // Refresh is called below.
  form_->OpenStatementPage(
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000000) select x from c");
  auto* editor = form_->findChild<TSqlForm*>();
  ASSERT_NE(editor, nullptr);
  // The rows come first, then the editor counts them, holding the connection.
  std::recursive_mutex& guard = db_->GetConnection()->Guard();
  QElapsedTimer clock;
  clock.start();
  bool counting = false;
  // The loop waits until the fetch is over and some other thread holds the guard. Each successful
  // try_lock is undone at once, so a failed try_lock means the counting thread has the connection.
  // It gives up after 5 seconds.
  while (!counting && clock.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (editor->IsRunning()) continue;
    counting = !guard.try_lock();
    if (!counting) guard.unlock();
  }
  ASSERT_TRUE(counting);
  // Refresh runs while the count holds the connection, and it must end with no message.
  form_->ObjectView()->Refresh();
  EXPECT_TRUE(prompts_.Messages.empty()) << prompts_.Messages[0];
}

TEST_F(MainFormTest, TabStripRules) {
  LogonTo(MakeDatabase("shop.db", kShop));
  TMDIPager* pager = form_->Pager();
  // With no page the strip is hidden; three pages show it, and each caption starts with a space.
  EXPECT_FALSE(pager->Tabs()->isVisibleTo(form_.get()));
  for (int i = 0; i < 3; ++i) form_->SqlQuery();
  ASSERT_EQ(pager->Count(), 3);
  EXPECT_TRUE(pager->Tabs()->isVisibleTo(form_.get()));
  EXPECT_EQ(pager->Caption(0).toStdString(), " Query");

  // Renaming to blanks keeps the name; a real name goes to tab and window.
  EXPECT_FALSE(pager->Rename(1, "   "));
  EXPECT_EQ(pager->Caption(1).toStdString(), " Query");
  // Renames go to both the tab caption and the page window's title.
  EXPECT_TRUE(pager->Rename(1, "second"));
  EXPECT_TRUE(pager->Rename(2, "third"));
  EXPECT_EQ(pager->WindowAt(1)->windowTitle().toStdString(), "second");

  // Closing the first of three selects the new last tab.
  pager->SelectTab(0);
  pager->CloseTab(0);
  Settle();
  ASSERT_EQ(pager->Count(), 2);
  // After the close the pages are second and third, and index 1 holds third, the new last tab.
  EXPECT_EQ(pager->CurrentIndex(), 1);
  EXPECT_EQ(pager->Caption(pager->CurrentIndex()).toStdString(), "third");
  // Closing another selects the tab before it.
  pager->CloseTab(1);
  Settle();
  ASSERT_EQ(pager->Count(), 1);
  EXPECT_EQ(pager->Caption(pager->CurrentIndex()).toStdString(), "second");
  // Ctrl+W closes the editor; the last one hides the strip.
  form_->Action("actWindowClose")->trigger();
  Settle();
  EXPECT_EQ(pager->Count(), 0);
  EXPECT_FALSE(pager->Tabs()->isVisibleTo(form_.get()));
  // The shortcut is checked here, so the Ctrl+W the keyboard test sends reaches this action.
  EXPECT_EQ(form_->Action("actWindowClose")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
}

TEST_F(MainFormTest, LogoffClosesEveryEditorAndEmptiesTheTree) {
  LogonTo(MakeDatabase("shop.db", kShop));
  form_->SqlQuery();
  form_->OpenStatementPage("select 1");
  ASSERT_EQ(form_->Pager()->Count(), 2);
  form_->Logoff();
  Settle();
  EXPECT_FALSE(form_->IsLoggedOn());
  EXPECT_EQ(form_->Pager()->Count(), 0);
  // After logoff the title gains the not-logged-on suffix and the tree is cleared.
  EXPECT_EQ(form_->windowTitle().toStdString(), "Ferrolune -- Not Logged On");
  EXPECT_EQ(form_->ObjectView()->Tree()->topLevelItemCount(), 0);
  for (const char* name : kLoggedOnActions) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("actLogon"));
  // Every tree command is disabled, not only the ones that need a table.
  for (QAction* command : form_->ObjectView()->Commands()) EXPECT_FALSE(command->isEnabled());

  // Logging on again brings the tree back; the tree commands sit in the
  // pop-up menu once, before the import commands.
  LogonTo(Path("shop.db"));
  EXPECT_EQ(form_->ObjectView()->TablesNode()->childCount(), 2);
  QMenu* menu = form_->findChild<QMenu*>("pmTree");
  QStringList captions;
  // Separators are skipped and ampersands removed before comparing. If the tree commands were
  // added again on the second logon, the list would show them twice.
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) captions << action->text().remove('&');
  EXPECT_EQ(captions.join("|").toStdString(),
            "Refresh|Create Table|Drop Table|View Table Struct|View Table Data|Import 1 File to 1 Table|"
            "Import N Files to 1 Table");
}

TEST_F(MainFormTest, WorkspaceOpensSqlFilesAndSessionlessPagesWriteNoEntry) {
  LogonTo(MakeDatabase("shop.db", kShop));
  const std::string script = Path("report.sql");
  std::ofstream(script) << "select * from orders;\n";
  const std::string workspace = Path("work.xtw");
  // The workspace file holds the script's path followed by an empty CRLF line, and opening it
  // gives one page named after the script.
  std::ofstream(workspace) << script << "\r\n\r\n";
  TWorkspace(form_->FormManager()).Open(workspace);
  ASSERT_EQ(form_->Pager()->Count(), 1);
  EXPECT_EQ(form_->Pager()->Caption(0).toStdString(), " report.sql");

  // The command line runs a workspace as session files: an editor adds nothing.
  prompts_.FileName = Path("saved.xtw");
  // prompts_.FileName answers the save dialog; the file is created but stays empty, because the
  // only page has no session.
  form_->SaveWorkspace();
  ASSERT_TRUE(std::filesystem::exists(prompts_.FileName));
  EXPECT_EQ(std::filesystem::file_size(prompts_.FileName), 0u);
}

TEST_F(MainFormTest, WindowSizeAndSplitterAreRemembered) {
  form_->resize(800, 500);
  form_->Splitter()->setSizes({150, 650});
  // Closing writes the window width and the tree pane's width under StateKey, for example "800"
  // and "150".
  form_->close();
  std::string width, tree;
  ASSERT_TRUE(ReadRegValue(TMainForm::StateKey(), "Width", width));
  ASSERT_TRUE(ReadRegValue(TMainForm::StateKey(), "TreeWidth", tree));
  EXPECT_EQ(width, "800");
  EXPECT_EQ(tree, "150");
  // A window built afterwards restores 800x500 and a first splitter pane of 150.
  TMainForm again(db_.get(), prompts_);
  EXPECT_EQ(again.size(), QSize(800, 500));
  EXPECT_EQ(again.Splitter()->sizes().first(), 150);
}

TEST_F(MainFormTest, ExceptionFileIsHandedToTheDesktopWhenItExists) {
  // Without the file there is one message and nothing is handed on; once exception.log exists in
  // the test's config folder, its path goes to prompts_.Opened.
  form_->OpenExceptionFile();
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_NE(prompts_.Messages[0].find("exception.log not exists."), std::string::npos) << prompts_.Messages[0];
  EXPECT_TRUE(prompts_.Opened.empty());

  const std::string log = (dir_ / "config" / "Ferrolune" / "exception.log").string();
  std::ofstream(log) << "[error]\n";
  form_->OpenExceptionFile();
  EXPECT_EQ(prompts_.Opened, std::vector<std::string>{log});
}

TEST_F(MainFormTest, StartDialogIsSkippedWhenTurnedOff) {
  TSettings::SetShowLaunch(false);
  logon_.File = MakeDatabase("shop.db", kShop);
  form_->FormShown();  // would hang on a modal dialog if it came up
  EXPECT_TRUE(form_->IsLoggedOn());
  EXPECT_EQ(logon_.Shown, 1);
  // Once connected, a second FormShown offers no logon, so Shown stays at 1.
  form_->FormShown();  // connected: no second logon
  EXPECT_EQ(logon_.Shown, 1);
}

// The file named on the command line takes the start dialog's place once
// logged on (the dialog would hang here); a missing one is said.
TEST_F(MainFormTest, StartFileIsOpenedInPlaceOfTheStartDialog) {
  // ShowLaunch is on, yet no start dialog comes up: the start file takes its place, and the
  // missing file is reported in quotes.
  TSettings::SetShowLaunch(true);
  form_->SetStartFile(Path("gone.jif"));
  logon_.File = MakeDatabase("shop.db", kShop);
  form_->FormShown();
  EXPECT_TRUE(form_->IsLoggedOn());
  EXPECT_EQ(prompts_.Messages, std::vector<std::string>{"File \"" + Path("gone.jif") + "\" does not exist."});
}

TEST_F(MainFormTest, TreeCommandsWaitForNoEditorStatement) {
  LogonTo(MakeDatabase("shop.db", kShop));
  db_->GetConnection()->ExecSql("create table zebra (x)");
  // The recursive CTE has no end condition, so the statement runs until StopRunning is called.
  form_->OpenStatementPage("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  auto* editor = form_->findChild<TSqlForm*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->IsRunning());
  // Once the editor's worker has the connection, the tree leaves it alone.
  std::recursive_mutex& guard = db_->GetConnection()->Guard();
  QElapsedTimer clock;
  clock.start();
  // Spins while the guard is free, releasing each successful try_lock at once; it stops when the
  // editor's worker holds the guard or after 5 seconds.
  while (guard.try_lock() && clock.elapsed() < 5000) {
    guard.unlock();
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // With the guard held elsewhere, Refresh shows one message and leaves the tree as it was, so
  // zebra stays hidden.
  form_->ObjectView()->Refresh();
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_EQ(prompts_.Messages[0], "An SQL editor is still running a statement. Stop it first.");
  EXPECT_EQ(Find(form_->ObjectView()->TablesNode(), "zebra"), nullptr);

  // After the stop, the loop waits up to 10 seconds for the run to end; then Refresh adds no
  // message and zebra appears.
  editor->StopRunning();
  clock.restart();
  while (editor->IsRunning() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  form_->ObjectView()->Refresh();
  EXPECT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_NE(Find(form_->ObjectView()->TablesNode(), "zebra"), nullptr);
}

TEST_F(MainFormTest, RowsShownFromAWizardPageWhileTheWindowHoldsTheConnection) {
  LogonTo(MakeDatabase("shop.db", kShop));
  // The window holds the connection through the lease for the whole modal editor, yet the editor
  // must still fetch and count the rows.
  TConnectionLease lease(db_->GetConnection());
  ASSERT_TRUE(lease.Held());
  bool finished = false;
  QString status;
  // A timer, not a posted event: the editor's answers arrive as posted events.
  QTimer::singleShot(10, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* editor = dialog->findChild<TSqlForm*>();
    QElapsedTimer clock;
    clock.start();
    // The rows first, then their count: both need the connection.
    while (!editor->StatusText().contains("record(s)") && clock.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The run counts as finished only if the editor has stopped by the time the status shows the
    // record count.
    finished = !editor->IsRunning();
    status = editor->StatusText();
    dialog->reject();
  });
  // This call blocks in the editor's modal loop until the timer rejects the dialog.
  ShowSqlEditorModal(form_.get(), prompts_, "select * from customers");
  EXPECT_TRUE(finished);
  EXPECT_TRUE(status.contains("record(s)")) << status.toStdString();
  // The lease is the window's again.
  std::thread other([&] {
    // The check runs on another thread because a thread that already holds the recursive mutex
    // would get it again from try_lock; a failure here shows the lease holds the guard again.
    const bool taken = db_->GetConnection()->Guard().try_lock();
    EXPECT_FALSE(taken);
    if (taken) db_->GetConnection()->Guard().unlock();
  });
  other.join();
}

}  // namespace
