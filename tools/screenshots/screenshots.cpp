// Renders every window of the application to a PNG file, so that anyone can
// see them without running the program: screenshots <output folder>.
// Everything runs in a throw-away home against a small example database.
#include <sqlite3.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "Shots.h"
#include "infra/Settings.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteDBLogonOption.h"
#include "ui/WindowApp.h"
#include "ui/common/RecordingPrompts.h"

namespace {

namespace fs = std::filesystem;

// Logs on to the example database without showing the logon form.
class TExampleLogon : public TLogonForm {
 public:
  explicit TExampleLogon(std::string file) : FFile(std::move(file)) {}
  bool Show(TDBLogon& logon, TFormUseMode) override {
    auto& option = dynamic_cast<TSqliteDBLogonOption&>(*logon.Option());
    option.Database = FFile;
    option.UseUnicode = "True";
    return logon.ConnectWithOption(true);
  }
  void ShowMessage(const std::string&) override {}

 private:
  std::string FFile;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The example sessions' table with a few rows, plus a second table and a view.
std::string MakeExampleDatabase(const fs::path& folder) {
  const std::string file = (folder / "shop.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const std::string sql = ReadText(fs::path(FERROLUNE_SOURCE_DIR) / "examples" / "create_orders.sql") +
                          "insert into orders (id, customer_name, customer_email, total) values "
                          "(1001, 'Ada Lovelace', 'ada@example.com', 129.95), (1002, 'Grace Hopper', "
                          "'grace@example.com', 15.5), (1003, 'Alan Turing', null, 42);"
                          "create table customers (id integer primary key, name text, email text);"
                          "create view big_orders as select * from orders where total > 20;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

// Pictures hold a window inside a stand-in: the stand-in takes the window's
// caption and icon, which the frame shows.
void AdoptInnerTitle(QWidget* holder) {
  if (!holder->windowTitle().isEmpty()) return;
  for (QDialog* dialog : holder->findChildren<QDialog*>()) {
    if (dialog->windowTitle().isEmpty()) continue;
    holder->setWindowTitle(dialog->windowTitle());
    return;
  }
}

// The window with the frame the window manager drew around it.
QPixmap GrabFramed(QWidget* window) {
  window->move(40, 40);
  window->raise();
  window->activateWindow();
  QElapsedTimer clock;
  clock.start();
  // Give the window manager time to frame, place and paint the window.
  while (clock.elapsed() < 700) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  const QRect frame = window->frameGeometry();
  return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

}  // namespace

TRecordingPrompts& Recorded() {
  static TRecordingPrompts prompts;
  prompts.Answer = true;
  return prompts;
}

TPrompts& ShotPrompts() { return Recorded(); }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots <output folder>\n");
    return 1;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // A fixed folder, so the paths the pictures show stay the same from run to run.
  const fs::path home = fs::temp_directory_path() / "ferrolune-example";
  fs::remove_all(home);
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  // One user in every picture, whoever renders them.
  setenv("USER", "ada", 1);
  setenv("LOGNAME", "ada", 1);

  QApplication app(argc, argv);
  ConfigureWindowApplication();
  TSettings::Load();
  RegisterSqliteClasses();
  TDBObjectFactory db("Sqlite");
  SetDestDBObjectFactory(&db);
  const std::string example = MakeExampleDatabase(home);
  TExampleLogon logon(example);

  TShotContext context{home, example, &db, &logon};
  std::vector<TShot> windows;
  for (auto* area : {MainWindowShots, SqlEditorShots, TargetShots, TaskShots, WizardShots, ConvertShots}) {
    std::vector<TShot> shots = area(context);
    windows.insert(windows.end(), std::make_move_iterator(shots.begin()), std::make_move_iterator(shots.end()));
  }
  int status = 0;
  // Under a window manager (scripts/screenshots.sh starts one on a virtual
  // display) the pictures show the desktop's frame; offscreen, the window alone.
  const bool framed = QGuiApplication::platformName() == "xcb";
  for (const auto& [name, create] : windows) {
    std::unique_ptr<QWidget> window = create();
    AdoptInnerTitle(window.get());
    window->show();
    QApplication::processEvents();
    const QString path = folder + "/" + name + ".png";
    if (!(framed ? GrabFramed(window.get()) : window->grab()).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      status = 1;
    }
  }
  for (const std::string& said : Recorded().Messages) {
    std::fprintf(stderr, "a picture showed a message: %s\n", said.c_str());
    status = 1;
  }
  db.SetLogonForm(nullptr);
  SetDestDBObjectFactory(nullptr);
  std::error_code ec;
  fs::remove_all(home, ec);
  return status;
}
