/*
 * Builds the SQL editor pictures against a temporary SQLite database that is created and filled
 * once from the example files. RunInEditor opens a TSqlForm on it, runs the given SQL and pumps
 * events until the run ends. Each picture then waits for its own state or opens the text viewer.
 */
#include "SqlEditorShots.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "Shots.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteScriptRunner.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/TextViewer.h"

namespace {

// Pumps events until done() holds or 10 seconds pass, and returns quietly on timeout. The final
// pass lets queued updates paint.
void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::processEvents();
}

QString ExampleFile(const char* name) { return QStringLiteral(FERROLUNE_SOURCE_DIR "/examples/") + name; }

// The example orders table filled from the example JSON Lines file.
TSqliteConnection* ExampleDatabase() {
  // The static directory and connection live until the program exits, so the database is built at
  // the first call and reused afterwards.
  static QTemporaryDir dir;
  static TSqliteConnection connection;
  if (connection.Connected()) return &connection;
  connection.SetDatabase(dir.filePath("orders.db").toStdString());
  connection.SetOption("ForceCreateDatabase", "True");
  connection.Connect();
  QFile create(ExampleFile("create_orders.sql"));
  create.open(QIODevice::ReadOnly);
  TSqliteScriptRunner(&connection).Run(create.readAll().toStdString());
  QFile records(ExampleFile("orders.jsonl"));
  records.open(QIODevice::ReadOnly);
  sqlite3_stmt* insert = nullptr;
  // One prepared statement serves every line: json() parses the bound line and each ->> picks one
  // field by path.
  sqlite3_prepare_v2(connection.Handle(),
                     "insert into orders select j->>'id', j->>'customer.name', j->>'customer.email', j->>'ordered', "
                     "j->>'shipped', j->>'total', j->>'items[0].sku', j->>'items[0].qty', j->>'paid', j->>'note' "
                     "from (select json(?) as j)",
                     -1, &insert, nullptr);
  while (!records.atEnd()) {
    const QByteArray line = records.readLine().trimmed();
    if (line.isEmpty()) continue;
    // SQLITE_TRANSIENT makes SQLite copy the text, since line is destroyed at the end of each
    // iteration.
    sqlite3_bind_text(insert, 1, line.constData(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // Reset lets the same statement take the next line.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  return &connection;
}

std::unique_ptr<TSqlForm> RunInEditor(const std::string& sql) {
  auto form = std::make_unique<TSqlForm>(ExampleDatabase(), ShotPrompts());
  form->setWindowTitle(" Query");
  form->resize(920, 560);
  form->SetSqlText(sql);
  form->show();
  form->ExecuteSql();
  // ExecuteSql can return before the query finishes, so the wait lasts until IsRunning clears.
  WaitUntil([&] { return !form->IsRunning(); });
  return form;
}

}  // namespace

std::unique_ptr<QWidget> SqlEditorWithRowsShot() {
  auto form = RunInEditor(
      "-- Orders by date, with what the customer paid\n"
      "select id, customer_name, customer_email, ordered, total, paid\n"
      "  from orders\n"
      " order by ordered;");
  // The rows are in only once the status reports a record count.
  WaitUntil([&] { return form->StatusText().contains("record(s)"); });
  // Selects the second row and second column, so the picture shows a selected cell.
  form->Grid()->SelectCell(form->Grid()->model()->index(1, 1));
  return form;
}

std::unique_ptr<QWidget> SqlEditorWithErrorShot() {
  return RunInEditor(
      "insert into orders(id, customer_name, total) values (2001, 'Edsger Dijkstra', 42.0);\n"
      "insert into orders(id, customer_name, total) values (2002, 'Barbara Liskov', 17.5);\n"
      "insert into orders(id, customer_name, total) values (2001, 'Same id again', 0);\n"
      "insert into orders(id, customer_name, total) values (2003, 'Never run', 0);");
}

std::unique_ptr<QWidget> SqlTextViewerShot() {
  auto form = RunInEditor(
      "select count(*) as orders, cast(group_concat(id || ' ' || customer_name || ' ' || ordered, char(10)) as blob) "
      "as raw from orders");
  TSqlResultGrid* grid = form->Grid();
  // Emits the click as a user would, which opens the viewer for that cell.
  emit grid->clicked(grid->model()->index(0, 1));
  TTextViewer* viewer = form->Viewer();
  // Without a viewer, the picture falls back to the form.
  if (!viewer) return form;
  // Making the viewer a top-level window detaches it from the form, so it survives when the form
  // is destroyed at return.
  viewer->setParent(nullptr, Qt::Window);
  viewer->resize(620, 220);
  return std::unique_ptr<QWidget>(viewer);
}

std::vector<TShot> SqlEditorShots(TShotContext&) {
  return {
      {"sql-editor-query", SqlEditorWithRowsShot},
      {"sql-editor-failing-script", SqlEditorWithErrorShot},
      {"sql-editor-text-viewer", SqlTextViewerShot},
  };
}
