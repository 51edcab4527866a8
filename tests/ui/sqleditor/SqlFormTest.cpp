// The SQL editor over a real database file: scripts, queries, defined values
// and macros, the grid's copy modes, fetching on demand and Stop.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "infra/Registry.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteQuery.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/sqleditor/SqlEditorLauncher.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/SqlResultModel.h"
#include "ui/sqleditor/TextViewer.h"

namespace {

// What the process holds in memory now, in bytes.
long ResidentBytes() {
  // The first two fields of /proc/self/statm are the total and resident sizes in pages;
  // multiplying by the page size gives bytes.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Polls done while processing events in 10 ms slices and returns false once ms milliseconds have
// passed, 30 s by default, so a hang becomes a failed assertion.
bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Each test gets its own temporary directory and HOME, a new database whose table t holds three
// rows, and a shown form over that connection.
class SqlFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id plus a static counter give a distinct directory to each test in a run and to
    // runs in parallel processes.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune-sqlform-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
    // Both variables are set before the form is built, so any location derived from them lies
    // inside this test's directory.
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    conn_.SetDatabase((dir_ / "test.db").string());
    conn_.SetOption("ForceCreateDatabase", "True");
    conn_.Connect();
    conn_.ExecSql("create table t(id integer primary key, name text, data blob)");
    // Row 2 holds a three-byte blob and rows 1 and 3 hold null; later tests rely on ids 1 to 3.
    conn_.ExecSql("insert into t values(1, 'a', null), (2, 'b', x'00ABFF'), (3, 'c', null)");
    form_ = std::make_unique<TSqlForm>(&conn_, prompts_);
    form_->resize(800, 600);
    form_->show();
    editor_ = form_->findChild<QsciScintilla*>("edtSql");
  }
  // The form is destroyed before the connection closes; remove_all takes an error code so a failed
  // cleanup does not throw.
  void TearDown() override {
    form_.reset();
    conn_.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Runs the text and waits until the run, and the count after a query, ended.
  void Run(const std::string& sql) {
    form_->SetSqlText(sql);
    Execute();
  }
  // ExecuteSql returns while the run goes on. The wait ends when IsRunning turns false, and one
  // more processEvents delivers the updates still queued.
  void Execute() {
    form_->ExecuteSql();
    ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }));
    QApplication::processEvents();
  }
  // Reads the first column of the first row through a query of its own on the same connection, to
  // check what the form wrote.
  std::string Scalar(const std::string& sql) {
    TSqliteQuery q(&conn_);
    q.SetSql(sql);
    q.Open();
    return std::string(q.ValueText(0));
  }
  QStringList InfoLines() const { return form_->InfoText().split('\n'); }
  // Keys as the user types them, into the editor.
  void Type(const QString& text) {
    for (QChar ch : text) {
      // The key code is the upper-case character's code, as Qt uses for letter keys, while the
      // event text carries the character itself.
      const int key = ch.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(editor_, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(editor_, &release);
    }
  }
  // n rows: id 1..n, a number wider than the first ones, a text.
  void MakeBig(int n) {
    conn_.ExecSql("create table big(id integer primary key, n integer, name text)");
    // The recursive CTE counts 1..n; row 7, for example, gets n = 7000 and the name "row number 7
    // of the big table".
    conn_.ExecSql("with recursive c(x) as (select 1 union all select x + 1 from c where x < " + std::to_string(n) +
                  ") insert into big select x, x * 1000, 'row number ' || x || ' of the big table' from c");
  }
  // The sqlite3 shell in a process of its own, without a busy timeout.
  int ShellWrites(const std::string& sql) {
    // The path is single-quoted and the SQL double-quoted for the shell; system returns 0 only if
    // the sqlite3 command succeeded.
    const std::string command = "sqlite3 '" + (dir_ / "test.db").string() + "' \"" + sql + "\" 2>/dev/null";
    return std::system(command.c_str());
  }
  // Finds a navigator toolbar action by its text, or nullptr if there is none.
  QAction* NavigatorAction(const char* text) {
    for (QAction* a : form_->findChild<QToolBar*>("dbnvgr1")->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  std::filesystem::path dir_;
  TSqliteConnection conn_;
  std::unique_ptr<TSqlForm> form_;
  TRecordingPrompts prompts_;
  QsciScintilla* editor_ = nullptr;
};

// The first two inserts succeed, the third fails and the fourth never runs. The info shows the
// error, the failing statement, a blank line, the rows affected before the failure and the time.
TEST_F(SqlFormTest, AScriptStopsAtTheFailingStatementInRed) {
  Run("insert into t(name) values('d');\ninsert into t(name) values('e');\n"
      "insert into nosuch values(1);\ninsert into t(name) values('f');");
  const QStringList lines = InfoLines();
  ASSERT_EQ(lines.size(), 5) << form_->InfoText().toStdString();
  EXPECT_EQ(lines[0], "no such table: nosuch");
  // The failing statement is named by its line, and selected in the editor.
  EXPECT_EQ(lines[1], "At line 3: insert into nosuch values(1);");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "2 Affected");
  EXPECT_TRUE(lines[4].endsWith(" seconds. "));
  EXPECT_EQ(editor_->selectedText(), "insert into nosuch values(1);");
  EXPECT_TRUE(form_->InfoIsRed());
  EXPECT_FALSE(form_->ShowsGrid());
  // The 3 original rows plus d and e make 5, so 'f' was not inserted and the earlier inserts were
  // kept.
  EXPECT_EQ(Scalar("select count(*) from t"), "5");
}

TEST_F(SqlFormTest, ScriptsRunWholeStatementsAndShowALastQuery) {
  struct Case {
    const char* script;
    const char* firstLine;
    bool grid;
  } cases[] = {
      {"create table log(m);\ncreate trigger tr after insert on t begin insert into log values('x;' || new.name); "
       "end;\ninsert into t(name) values('g;h');",
       "1 Affected", false},
      {"update t set name = 'it''s; fine' where id = 1; -- done; really", "1 Affected", false},
      {"delete from t where id = 3; select * from log;", "", true},
  };
  // Semicolons inside string literals, a trigger body and a trailing comment do not split
  // statements; the grid appears only when the last statement is a query.
  for (const Case& c : cases) {
    Run(c.script);
    EXPECT_EQ(form_->ShowsGrid(), c.grid) << c.script;
    EXPECT_FALSE(form_->InfoIsRed()) << form_->InfoText().toStdString();
    if (!c.grid) {
      EXPECT_EQ(InfoLines().value(0), c.firstLine) << c.script;
    }
  }
  // The trigger stored 'x;' joined to the inserted 'g;h', so the insert ran whole.
  EXPECT_EQ(Scalar("select m from log"), "x;g;h");
  EXPECT_EQ(Scalar("select name from t where id = 1"), "it's; fine");
  EXPECT_EQ(form_->ResultModel()->rowCount(), 1);
}

// Only the selected second line runs, so the only new row, with id above 3, is 'y'.
TEST_F(SqlFormTest, OnlyTheSelectionRuns) {
  form_->SetSqlText("insert into t(name) values('x');\ninsert into t(name) values('y');");
  editor_->setSelection(1, 0, 1, editor_->lineLength(1));
  Execute();
  EXPECT_EQ(InfoLines().value(0), "1 Affected");
  EXPECT_EQ(Scalar("select group_concat(name) from t where id > 3"), "y");
}

// Typing over a selection replaces it, and the run uses the typed text; LastRunText shows what
// ran, both for a query and for one with a syntax error.
TEST_F(SqlFormTest, TypingOverASelectionRunsWhatWasTyped) {
  editor_->setFocus();
  Type("select 'first' as v");
  Execute();
  ASSERT_TRUE(form_->ShowsGrid()) << form_->InfoText().toStdString();
  EXPECT_EQ(form_->ResultModel()->CellText(0, 0), "first");
  struct Case {
    const char* typed;
    const char* cell;   // the query's answer
    const char* error;  // or its error
  } cases[] = {
      {"select 'second' as v", "second", nullptr},
      {"selec 2", nullptr, "near \"selec\": syntax error"},
  };
  for (const Case& c : cases) {
    editor_->selectAll();
    Type(c.typed);
    ASSERT_EQ(form_->SqlText(), c.typed);
    Execute();
    EXPECT_EQ(form_->LastRunText(), c.typed);
    if (c.cell) {
      ASSERT_TRUE(form_->ShowsGrid()) << form_->InfoText().toStdString();
      EXPECT_EQ(form_->ResultModel()->CellText(0, 0), c.cell);
    } else {
      EXPECT_TRUE(form_->InfoIsRed());
      EXPECT_EQ(InfoLines().value(0), c.error) << form_->InfoText().toStdString();
    }
  }
}

// Another process creates a table while the grid shows the first rows, so the form keeps no lock
// that blocks it, and fetching then goes on where it stopped.
TEST_F(SqlFormTest, AnOpenGridLeavesTheFileToOtherWriters) {
  MakeBig(100000);
  int table = 0;
  for (const char* sql : {"select * from big", "select name, n from big where id % 2 = 0 order by n desc"}) {
    Run(sql);
    ASSERT_TRUE(form_->ShowsGrid()) << sql;
    TSqlResultModel* model = form_->ResultModel();
    form_->Grid()->viewport()->repaint();
    // The count finishes and shows "record(s)" before the grid scrolls.
    ASSERT_TRUE(WaitFor([&] { return form_->StatusText().contains("record(s)"); })) << sql;
    form_->Grid()->scrollToBottom();
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() > 50; })) << sql;
    QApplication::processEvents();
    // Another process writes while the rows are on the screen.
    EXPECT_EQ(ShellWrites("create table other" + std::to_string(table++) + "(x)"), 0) << sql;
    // The shell's exit code is 0, and rows are still left to fetch.
    EXPECT_FALSE(model->AtEnd());
    const int shown = model->rowCount();
    form_->Grid()->scrollToBottom();
    ASSERT_TRUE(WaitFor([&] { return model->rowCount() > shown; })) << sql;
    // The rows go on where they stopped.
    const int last = model->rowCount() - 1;
    // The first query is in id order, so row index k holds id k+1. The second lists even ids by n
    // descending, so index k is id 100000 - 2k; index 99, for example, is id 99802.
    EXPECT_EQ(model->CellText(last, 0).toStdString(),
              table == 1 ? std::to_string(last + 1)
                         : "row number " + std::to_string(100000 - 2 * last) + " of the big table");
  }
}

// Last fetches all 100000 rows, selects the last one and scrolls it into view; column 0 widens
// because the last rows' n, up to 100,000,000, is wider than the first ones.
TEST_F(SqlFormTest, LastGoesToTheLastRowAndWideNumbersFit) {
  MakeBig(100000);
  Run("select n, name from big");
  TSqlResultGrid* grid = form_->Grid();
  const int firstWidth = grid->columnWidth(0);
  NavigatorAction("Last")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }));
  QApplication::processEvents();
  TSqlResultModel* model = form_->ResultModel();
  EXPECT_EQ(model->rowCount(), 100000);
  EXPECT_EQ(grid->currentIndex().row(), 99999);
  EXPECT_TRUE(form_->ShowsGrid());
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
  // section(' ', 0, 1) keeps the first two space-separated words.
  EXPECT_EQ(form_->StatusText().section(' ', 0, 1), "100000 record(s)");
  EXPECT_GT(grid->columnWidth(0), firstWidth);
  // As wide as the grid's own measure of the rows now on the screen: no number shows cut.
  EXPECT_GE(grid->columnWidth(0), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(0));
}

TEST_F(SqlFormTest, ClosingTheEditorGivesItsRowsBack) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's allocator keeps freed memory from the system";
#endif
  // Loading all 300000 rows must add more than 30 MiB; after the form is destroyed, less than a
  // quarter of that growth may stay resident.
  MakeBig(300000);
  const long before = ResidentBytes();
  Run("select * from big");
  NavigatorAction("Last")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }));
  ASSERT_EQ(form_->ResultModel()->rowCount(), 300000);
  const long loaded = ResidentBytes();
  // 30L << 20 is 30 MiB.
  ASSERT_GT(loaded - before, 30L << 20);
  form_.reset();
  EXPECT_LT(ResidentBytes() - before, (loaded - before) / 4) << (loaded - before) / 1024 << " KB held";
}

TEST_F(SqlFormTest, FetchingEveryRowAndEditsDoNotWaitForTheCount) {
  // slow() sleeps while the test says so: the count of a query using it then takes seconds.
  static std::atomic<int> sleepMs{0};
  // slow() is registered on the form's own connection handle, so the form's queries can call it.
  // It returns its argument, so every row passes the filter.
  sqlite3_create_function(
      conn_.Handle(), "slow", 1, SQLITE_UTF8, nullptr,
      [](sqlite3_context* context, int, sqlite3_value** values) {
        if (const int ms = sleepMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        sqlite3_result_value(context, values[0]);
      },
      nullptr, nullptr);
  conn_.ExecSql(
      "create table n(x integer primary key, name text); with recursive c(x) as (select 1 union all select x + 1 "
      "from c where x < 3000) insert into n select x, 'n' || x from c");
  // The first rows take a moment; their count, 3000 rows at 5 ms, 15 s.
  sleepMs = 5;
  Run("select * from n where slow(x) > 0");
  ASSERT_TRUE(form_->ShowsGrid()) << form_->InfoText().toStdString();
  TSqlResultModel* model = form_->ResultModel();
  ASSERT_TRUE(model->Editable());
  form_->Grid()->viewport()->repaint();
  // The wait ends when try_lock fails; on a recursive mutex that means another thread holds the
  // connection.
  std::recursive_mutex& guard = conn_.Guard();
  ASSERT_TRUE(WaitFor([&] {
    const bool free = guard.try_lock();
    if (free) guard.unlock();
    return !free;
  }));
  QElapsedTimer clock;
  clock.start();
  // The edit must be done in under 3 s while that other thread holds the connection for a count
  // that takes about 15 s.
  EXPECT_TRUE(model->setData(model->index(0, 1), "edited"));
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(model->CellText(0, 1), "edited");

  // Every row: the window goes on at once, Stop ends it and keeps what came.
  clock.restart();
  // Last returns within 1 s while rows keep coming in the background; Stop must then end the run
  // within 5 s and keep the rows already fetched.
  NavigatorAction("Last")->trigger();
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_TRUE(form_->IsRunning());
  EXPECT_TRUE(form_->findChild<QAction*>("actStop")->isEnabled());
  WaitFor([&] { return clock.elapsed() > 300; });
  form_->findChild<QAction*>("actStop")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }, 5000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_FALSE(model->AtEnd());
  EXPECT_GE(model->rowCount(), 50);
  EXPECT_EQ(form_->Grid()->currentIndex().row(), -1) << "stopped: the grid stays where it was";

  // Without the wait, every row comes and Last goes there.
  sleepMs = 0;
  NavigatorAction("Last")->trigger();
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning() && model->AtEnd(); }));
  QApplication::processEvents();
  EXPECT_EQ(model->rowCount(), 3000);
  EXPECT_EQ(form_->Grid()->currentIndex().row(), 2999);
  EXPECT_EQ(form_->StatusText().section(' ', 0, 1), "3000 record(s)");
  // The earlier edit was written to the table, not only to the grid.
  EXPECT_EQ(Scalar("select name from n where x = 1"), "edited");
}

TEST_F(SqlFormTest, QueriesShowTheGridAndCountWhereTheyMay) {
  Run("  SELECT * FROM t");
  EXPECT_TRUE(form_->ShowsGrid());
  EXPECT_EQ(form_->ResultModel()->rowCount(), 3);
  ASSERT_TRUE(WaitFor([&] { return form_->StatusText().startsWith("3 record(s)  "); }))
      << form_->StatusText().toStdString();
  EXPECT_TRUE(form_->StatusText().endsWith(" second(s)"));

  Run("PRAGMA table_info('t')");
  EXPECT_TRUE(form_->ShowsGrid());
  EXPECT_EQ(form_->ResultModel()->rowCount(), 3);
  QApplication::processEvents();
  EXPECT_FALSE(form_->StatusText().contains("record(s)")) << form_->StatusText().toStdString();
  EXPECT_FALSE(form_->ResultModel()->Editable());

  Run("select * from nosuch");
  EXPECT_FALSE(form_->ShowsGrid());
  EXPECT_TRUE(form_->InfoIsRed());
  EXPECT_EQ(InfoLines().value(0), "no such table: nosuch");
}

// DEFINE sets n for the rest of the same run, so "&&n" becomes 5; the next run no longer knows n
// and leaves "&&n" as written.
TEST_F(SqlFormTest, DefinedValuesAndMacrosAreFilledIn) {
  Run("DEFINE n = 5\nselect &&n as v");
  EXPECT_EQ(form_->LastRunText(), "DEFINE n = 5\nselect 5 as v");
  ASSERT_TRUE(form_->ShowsGrid()) << form_->InfoText().toStdString();
  EXPECT_EQ(form_->ResultModel()->CellText(0, 0), "5");

  Run("select &&n as v");
  EXPECT_EQ(form_->LastRunText(), "select &&n as v");

  // Each "&name" outside quotes prompts once. The quoted '&col' is kept as written, and the
  // cancelled "other" becomes empty text, which leaves two spaces before "1 = 1".
  prompts_.Texts = {{"Enter value for \"col\"", "name"}};  // "other" is cancelled
  Run("select &col from t where name = '&col' and &other 1 = 1");
  EXPECT_EQ(prompts_.TextLabels, (std::vector<std::string>{"Enter value for \"col\"", "Enter value for \"other\""}));
  EXPECT_EQ(form_->LastRunText(), "select name from t where name = '&col' and  1 = 1");
}

// With nothing selected, Copy leaves the clipboard as it was. A whole column gives its header and
// values, each line ending in CRLF; a row gives tab-separated values with no line end; a cell
// gives its bare text; the whole grid gives the header and all rows.
TEST_F(SqlFormTest, CopiesBySelectionMode) {
  Run("select id, name from t order by id");
  TSqlResultGrid* grid = form_->Grid();
  QApplication::clipboard()->setText("untouched");
  grid->Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "untouched");  // nothing selected

  struct Case {
    std::function<void()> select;
    QString text;
  } cases[] = {
      {[&] { grid->SelectWholeColumn(1); }, "name\r\na\r\nb\r\nc\r\n"},
      {[&] { grid->SelectWholeRow(1); }, "2\tb"},
      {[&] { grid->SelectCell(grid->model()->index(2, 1)); }, "c"},
      {[&] { grid->SelectGrid(); }, "id\tname\r\n1\ta\r\n2\tb\r\n3\tc\r\n"},
  };
  for (const Case& c : cases) {
    c.select();
    grid->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), c.text);
  }
}

// An edited cell and a cell pasted from the clipboard are both written to t. A join of two tables
// is not editable, and its cells lack ItemIsEditable.
TEST_F(SqlFormTest, EditsAndPastesWriteBackOnlyForOneTable) {
  Run("select name from t order by id");
  TSqlResultModel* model = form_->ResultModel();
  ASSERT_TRUE(model->Editable());
  EXPECT_TRUE(model->setData(model->index(1, 0), "bee"));
  QApplication::clipboard()->setText("sea");
  form_->Grid()->SelectCell(model->index(2, 0));
  form_->Grid()->Paste();
  EXPECT_EQ(Scalar("select group_concat(name) from (select name from t order by id)"), "a,bee,sea");

  Run("select t.name, u.name from t join t u on u.id = t.id");
  EXPECT_FALSE(form_->ResultModel()->Editable());
  EXPECT_FALSE(form_->ResultModel()->flags(form_->ResultModel()->index(0, 0)) & Qt::ItemIsEditable);
}

// Clicking a blob cell opens the viewer with the bytes in upper-case hex. A text of several lines
// shows its first line and an ellipsis in the grid, and the whole text in the viewer.
TEST_F(SqlFormTest, BlobsAndLongTextsOpenInTheViewer) {
  conn_.ExecSql("update t set name = 'line one' || char(10) || 'line two' where id = 3");
  Run("select name, data from t order by id");
  TSqlResultGrid* grid = form_->Grid();
  emit grid->clicked(grid->model()->index(1, 1));
  ASSERT_NE(form_->Viewer(), nullptr);
  EXPECT_EQ(form_->Viewer()->Text(), "00ABFF");
  EXPECT_EQ(form_->Viewer()->windowTitle(), "Text");
  emit grid->clicked(grid->model()->index(2, 0));
  EXPECT_EQ(form_->Viewer()->Text(), "line one\nline two");
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 0)).toString(), "line one…");
}

// After the first paint fewer than 1000 of the million rows are fetched, while the status still
// counts all 1000000; scrolling to the bottom fetches more but stays below 1000.
TEST_F(SqlFormTest, AMillionRowsShowBeforeTheyAreFetched) {
  conn_.ExecSql("create table big(id integer primary key, name text)");
  conn_.ExecSql(
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000) "
      "insert into big select x, 'row ' || x from c");
  Run("select * from big");
  ASSERT_TRUE(form_->ShowsGrid());
  TSqlResultModel* model = form_->ResultModel();
  form_->Grid()->viewport()->repaint();
  QApplication::processEvents();
  EXPECT_GT(model->rowCount(), 0);
  EXPECT_LT(model->rowCount(), 1000);
  EXPECT_EQ(model->CellText(0, 1), "row 1");
  ASSERT_TRUE(WaitFor([&] { return form_->StatusText().startsWith("1000000 record(s)"); }))
      << form_->StatusText().toStdString();
  form_->Grid()->scrollToBottom();
  ASSERT_TRUE(WaitFor([&] { return model->rowCount() > 50; }));
  EXPECT_LT(model->rowCount(), 1000);
}

// The recursive CTE never ends, so the statement is still running after 300 ms. StopRunning ends
// it with "interrupted" in red, and the next statement runs normally.
TEST_F(SqlFormTest, StopEndsALongStatement) {
  form_->SetSqlText("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  form_->ExecuteSql();
  EXPECT_TRUE(form_->IsRunning());
  QElapsedTimer clock;
  clock.start();
  WaitFor([&] { return clock.elapsed() > 300; });
  EXPECT_TRUE(form_->IsRunning());
  form_->StopRunning();
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }, 10000));
  EXPECT_TRUE(form_->InfoIsRed());
  EXPECT_EQ(InfoLines().value(0), "interrupted");
  // The connection is usable afterwards.
  Run("select count(*) from t");
  EXPECT_TRUE(form_->ShowsGrid());
}

TEST_F(SqlFormTest, ANewRunDoesNotWaitForTheCountBefore) {
  conn_.ExecSql("create table n(x)");
  conn_.ExecSql(
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 2000) "
      "insert into n select x from c");
  // Its first rows come at once; counting its 8e9 rows would take hours.
  Run("select * from n a, n b, n c");
  ASSERT_TRUE(form_->ShowsGrid());
  // Only the first 50 rows are fetched at first.
  EXPECT_EQ(form_->ResultModel()->rowCount(), 50);
  QElapsedTimer clock;
  clock.start();
  WaitFor([&] { return clock.elapsed() > 300; });  // the count starts once the rows are painted
  EXPECT_FALSE(form_->StatusText().contains("record(s)"));
  // The second run must start and finish its count within 20 s, so the first query's count does
  // not hold up the new run.
  Run("select count(*) as v from t");
  ASSERT_TRUE(WaitFor([&] { return form_->StatusText().startsWith("1 record(s)"); }, 20000))
      << form_->StatusText().toStdString();
  EXPECT_EQ(form_->ResultModel()->CellText(0, 0), "3");
  EXPECT_LT(clock.elapsed(), 20000);
}

// Closing the connection during a run must return within 10 s and end the run as "interrupted";
// runs after that report that the connection is closed.
TEST_F(SqlFormTest, LoggingOffEndsARunningStatement) {
  form_->SetSqlText("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  form_->ExecuteSql();
  QElapsedTimer clock;
  clock.start();
  WaitFor([&] { return clock.elapsed() > 200; });
  ASSERT_TRUE(form_->IsRunning());
  conn_.Close();
  EXPECT_LT(clock.elapsed(), 10000);
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }, 10000));
  EXPECT_TRUE(form_->InfoIsRed());
  EXPECT_EQ(InfoLines().value(0), "interrupted");
  Run("select * from t");
  EXPECT_EQ(InfoLines().value(0), "Connection is not opened");
}

// Save writes to the file name that the prompts answer with and reports it. Clear empties the
// editor, Load reads the file back, the file joins the MRU list, and the wrap button turns on word
// wrap.
TEST_F(SqlFormTest, OpenAndSaveRememberTheFile) {
  const std::string path = (dir_ / "q.sql").string();
  prompts_.FileName = path;
  form_->SetSqlText("select 1;");
  form_->findChild<QAction*>("tbSave")->trigger();
  EXPECT_EQ(prompts_.Messages, (std::vector<std::string>{"Sql File \"" + path + "\" Saved"}));
  form_->findChild<QAction*>("actClear")->trigger();
  EXPECT_EQ(form_->SqlText(), "");
  form_->findChild<QAction*>("tbLoad")->trigger();
  EXPECT_EQ(form_->SqlText(), "select 1;");
  EXPECT_EQ(form_->FileName(), path);
  EXPECT_EQ(ReadMruList(std::string(kRegistryRoot) + "\\SqlFileList"), (std::vector<std::string>{path}));
  form_->findChild<QAction*>("btnWrap")->trigger();
  EXPECT_EQ(editor_->wrapMode(), QsciScintilla::WrapWord);
}

// The editor's share of the splitter, set here, must come back in a new form opened on the same
// connection after the first one is destroyed.
TEST_F(SqlFormTest, TheSplitterKeepsItsPlace) {
  auto* splitter = form_->findChild<QSplitter*>("Splitter");
  splitter->setSizes({260, 300});
  const int editorHeight = splitter->sizes()[0];
  form_.reset();
  TSqlForm again(&conn_, prompts_);
  again.resize(800, 600);
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(again.findChild<QSplitter*>("Splitter")->sizes()[0], editorHeight);
}

TEST_F(SqlFormTest, TheModalEditorRunsItsStatementAndCloses) {
  // Without a logged-on destination the statement fails in the message panel.
  QString shown;
  // ShowSqlEditorModal blocks in the dialog's own loop, so this callback runs inside it: it waits
  // for the run, keeps the info text and rejects the dialog so the call returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* form = dialog->findChild<TSqlForm*>();
    ASSERT_NE(form, nullptr);
    WaitFor([&] { return !form->IsRunning(); });
    shown = form->InfoText();
    dialog->reject();
  });
  ShowSqlEditorModal(nullptr, prompts_, "select * from t");
  EXPECT_TRUE(shown.startsWith("Connection is not opened")) << shown.toStdString();
}

}  // namespace

// Esc in the editor stops a running statement; once the form is idle, Esc starts nothing.
TEST_F(SqlFormTest, EscInTheEditorStopsTheRunningStatement) {
  form_->SetSqlText("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  form_->ExecuteSql();
  ASSERT_TRUE(form_->IsRunning());
  editor_->setFocus();
  QTest::keyClick(editor_, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !form_->IsRunning(); }, 10000));
  EXPECT_EQ(InfoLines().value(0), "interrupted");
  // Idle, Esc is the editor's own again and runs nothing.
  QTest::keyClick(editor_, Qt::Key_Escape);
  EXPECT_FALSE(form_->IsRunning());
}

// NULL is shown as the word "NULL" in gray, while an empty text stays empty and has no foreground
// color.
TEST_F(SqlFormTest, ANullLooksDifferentFromAnEmptyText) {
  Run("select null as n, '' as e");
  ASSERT_TRUE(form_->ShowsGrid());
  const QAbstractItemModel* model = form_->Grid()->model();
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "NULL");
  EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), "");
  EXPECT_FALSE(model->data(model->index(0, 1), Qt::ForegroundRole).isValid());
}

// Row 2 cannot take the name 'x' because of the unique column, so setData returns false, one
// message starts with "The cell was not saved: ", and the status shows the database's error naming
// UNIQUE.
TEST_F(SqlFormTest, ARefusedCellEditIsShownAsAnError) {
  conn_.ExecSql("create table u(id integer primary key, name text unique)");
  conn_.ExecSql("insert into u values(1, 'x'), (2, 'y')");
  Run("select * from u");
  ASSERT_TRUE(form_->ShowsGrid());
  QAbstractItemModel* model = form_->Grid()->model();
  EXPECT_FALSE(model->setData(model->index(1, 1), "x"));
  ASSERT_EQ(prompts_.Messages.size(), 1u);
  EXPECT_EQ(prompts_.Messages[0].rfind("The cell was not saved: ", 0), 0u) << prompts_.Messages[0];
  EXPECT_TRUE(form_->StatusText().contains("UNIQUE")) << form_->StatusText().toStdString();
}

// After the failing script, selecting all and typing a query makes the next run show the query's
// rows.
TEST_F(SqlFormTest, AQueryAfterAFailedScriptShowsItsRows) {
  Run("insert into t(name) values('d');\ninsert into nosuch values(1);\ninsert into t(name) values('f');");
  ASSERT_TRUE(form_->InfoIsRed());
  // Select all and type over it, as a user does.
  editor_->setFocus();
  QTest::keyClick(editor_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor_, "select * from t");
  Execute();
  EXPECT_TRUE(form_->ShowsGrid()) << form_->InfoText().toStdString();
}
