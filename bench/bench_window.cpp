// The JSON Lines import of bench/import (1,000,000 records) run the way the
// wizard runs it -- the Convert page offscreen, the executor on its worker,
// progress paced onto the page -- against the command line (the ferrolune
// executable) on the same file, interleaved, in the same run. A 10 ms timer
// on the window thread measures how late the window answers events while
// the run lasts.
//
// Environment: BENCH_RECORDS (1000000), BENCH_ROUNDS (3), BENCH_DIR
// (/tmp/ferrolune-bench-window).
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Ferrolune.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/NameValueList.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/WindowApp.h"
#include "ui/WindowPrompts.h"
#include "ui/convert/ConvertUIPackages.h"
#include "ui/wizard/ExecuteController.h"
#include "ui/wizard/WizardDlg.h"
#include "ui/wizard/WizardObjectFactory.h"

namespace fs = std::filesystem;

namespace {

const char* kTable =
    "CREATE TABLE t (id INTEGER, name TEXT, price REAL, qty INTEGER, active BOOLEAN, created DATETIME, note TEXT, "
    "city TEXT)";
// Written into the session's DestFields: one name*type*format*... entry per table column,
// separated by '|'; only created carries a format.
const char* kFields =
    "id*INTEGER**|name*TEXT**|price*REAL**|qty*INTEGER**|active*BOOLEAN**|created*DATETIME*yyyy-mm-dd "
    "hh24:mi:ss*|note*TEXT**|city*TEXT**";

// An unset or empty variable both give the fallback.
std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

void FreshDb(const std::string& path) {
  // Removes the database and its journal and WAL files, so every run starts from an empty table t.
  for (const char* suffix : {"", "-journal", "-wal"}) fs::remove(path + suffix);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

long long Rows(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr);
  // -1 when the count query yields no row.
  const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// How late a 10 ms timer on the window thread fires while it runs: the
// worst and the 99th percentile of the delays, in milliseconds.
class TLatenessProbe {
 public:
  // Each tick records how much later than 10 ms after the previous one it came, e.g. ticks at 10
  // and 37 ms give 17; the first tick only sets FLast. Ticks arrive only while the window thread's
  // event loop turns.
  TLatenessProbe() {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      const qint64 now = FClock.elapsed();
      if (FLast >= 0) FLate.push_back(static_cast<double>(now - FLast - kIntervalMs));
      FLast = now;
    });
    FClock.start();
    FTimer.start(kIntervalMs);
  }
  double Worst() const { return FLate.empty() ? 0 : *std::max_element(FLate.begin(), FLate.end()); }
  double P99() const {
    if (FLate.empty()) return 0;
    std::vector<double> v = FLate;
    std::sort(v.begin(), v.end());
    // Example: 500 samples give index 495 of the sorted copy.
    return v[v.size() * 99 / 100];
  }

 private:
  static constexpr int kIntervalMs = 10;
  QElapsedTimer FClock;
  QTimer FTimer;
  qint64 FLast = -1;
  std::vector<double> FLate;
};

struct TProbed {
  double Worst = 0;
  double P99 = 0;
};

// Runs the program while the window thread's event loop turns (and is
// probed, as the reference for the machine's own scheduling delays).
int Spawn(std::vector<std::string> args, TProbed& probed) {
  std::vector<char*> argv;
  // args is taken by value so data() gives the writable char* that argv needs; posix_spawn does
  // not search PATH, so args[0] must be a path.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  TLatenessProbe probe;
  QEventLoop loop;
  QTimer poll;
  // Checks every 5 ms without blocking, so the local loop keeps turning and the probe keeps
  // ticking until the child exits.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (waitpid(pid, &status, WNOHANG) == pid) loop.quit();
  });
  poll.start(5);
  loop.exec();
  probed = {probe.Worst(), probe.P99()};
  // -1 when the program could not be started or did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the upper of the two middle values for an even count, e.g. {3,1,2,4} gives 3; v must not
// be empty, which holds as long as BENCH_ROUNDS is at least 1.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct TWindowRound {
  double Seconds = 0;
  TProbed Late;
  bool Ok = false;
  // Stays -1 unless Stop was pressed during the run.
  double StopMs = -1;  // from Stop to the end of the run
};

// One run through the Convert page's execute controller, as Next on the
// Summary page starts it.
// stopAfterMs > 0: Stop is pressed that long after the start.
TWindowRound RunInWindow(const std::string& sessionPath, const std::string& db, int stopAfterMs = 0) {
  TNameValueList params;
  params.Add("sqlite_database", db);
  TDBLogon* logon = TDBConvertApp::DestDBObjectFactory()->GetLogon();
  // The destination logon is dropped and redone, so this run writes to db and not to the previous
  // round's file.
  logon->Disconnect();
  // A failed logon returns a round with Ok false, which fails the row check.
  if (!logon->LogonFromCmdLine(params)) return {};
  std::unique_ptr<TConvertSession> session =
      TFerrolune::Instance()->SessionObjectFactory()->LoadSession(sessionPath, false);
  const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
  const TConvertTypeOptions& type = *session->TypeOptions();
  TWindowPrompts prompts;
  std::unique_ptr<TWizardDlg> page(factory.CreateWizardPage(type.SourceType, "Convert", prompts));
  std::unique_ptr<TUIPackage> package = factory.NewExecuteUIPackage(type);
  package->BindControls(page.get());
  std::unique_ptr<TExecuteController> execute = factory.NewExecuteController(type);
  execute->SetSession(session.get());
  execute->SetPrompts(prompts);
  execute->Init(package.get());
  page->resize(640, 480);
  page->show();

  TWindowRound round;
  QElapsedTimer clock;
  clock.start();
  // Started after the page is shown, so only delays during Run are recorded; since Run blocks, any
  // tick it records was delivered while Run let events through.
  TLatenessProbe probe;
  qint64 stoppedAt = -1;
  if (stopAfterMs > 0)
    QTimer::singleShot(stopAfterMs, [&] {
      stoppedAt = clock.elapsed();
      execute->Stop();
    });
  round.Ok = execute->Run();
  if (stoppedAt >= 0) round.StopMs = static_cast<double>(clock.elapsed() - stoppedAt);
  round.Seconds = clock.elapsed() / 1000.0;
  round.Late = {probe.Worst(), probe.P99()};
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string dir = Env("BENCH_DIR", "/tmp/ferrolune-bench-window");
  const int records = std::stoi(Env("BENCH_RECORDS", "1000000"));
  const int rounds = std::stoi(Env("BENCH_ROUNDS", "3"));
  fs::create_directories(dir);
  const std::string lines = dir + "/records.jsonl";
  // An existing file is reused whatever BENCH_RECORDS says; BENCH_REGEN set to any value writes it
  // again.
  if (!fs::exists(lines) || std::getenv("BENCH_REGEN")) {
    const std::string gen = std::string("python3 ") + FERROLUNE_SOURCE_DIR + "/bench/import/gen_data.py " +
                            std::to_string(records) + " " + dir + "/records.json " + lines;
    if (std::system(gen.c_str()) != 0) return 1;
  }
  // The session file is rewritten each start with CRLF lines and points at the JSON Lines file
  // above.
  const std::string sessionPath = dir + "/lines.jif";
  {
    std::ofstream out(sessionPath, std::ios::binary);
    out << "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\n"
        << "SourceFile=" << lines << "\r\nDataItem=[]\r\nSublevel=1\r\nArrayDataMode=Use First Item\r\n"
        << "DestTable=t\r\nLoadType=0\r\nDestFields=" << kFields << "\r\nErrorsToAllow=0\r\n";
  }
  // Per-user files of the window run (recent.jif) stay in the bench folder.
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);

  // Built after XDG_CONFIG_HOME is set, so the window run's per-user files land in the bench
  // folder.
  QApplication app(argc, argv);
  ConfigureWindowApplication();
  TFerrolune::Instance();

  std::vector<double> cmd, window;
  TProbed windowLate, idleLate;
  bool rowsOk = true;
  // Each round runs the command line and then the window on fresh databases, so drift in the
  // machine's load affects both series alike.
  for (int r = 0; r < rounds; ++r) {
    const std::string db1 = dir + "/cmd.sqlite";
    FreshDb(db1);
    QElapsedTimer t;
    t.start();
    // The window thread sits idle during the command line, so these delays are the reference for
    // the machine's own scheduling.
    TProbed idle;
    const int status =
        Spawn({FERROLUNE_EXE, "session=" + sessionPath, "sqlite_database=" + db1, "logfile=" + dir + "/cmd.log"}, idle);
    idleLate = {std::max(idleLate.Worst, idle.Worst), std::max(idleLate.P99, idle.P99)};
    cmd.push_back(t.elapsed() / 1000.0);
    rowsOk = rowsOk && status == 0 && Rows(db1) == records;

    const std::string db2 = dir + "/window.sqlite";
    FreshDb(db2);
    const TWindowRound w = RunInWindow(sessionPath, db2);
    // Releases the window run's database before Rows opens it and before the next FreshDb removes
    // it.
    TDBConvertApp::DestDBObjectFactory()->GetLogon()->Disconnect();
    window.push_back(w.Seconds);
    windowLate = {std::max(windowLate.Worst, w.Late.Worst), std::max(windowLate.P99, w.Late.P99)};
    rowsOk = rowsOk && w.Ok && Rows(db2) == records;
    std::printf(
        "round %d: command line %.2f s (idle window late: worst %.0f ms, p99 %.0f ms), window run %.2f s "
        "(late: worst %.0f ms, p99 %.0f ms)\n",
        r + 1, cmd.back(), idle.Worst, idle.P99, window.back(), w.Late.Worst, w.Late.P99);
  }
  // Example: a window median of 11.0 s against a 10.0 s command line gives 1.10x; best uses each
  // series' fastest round instead.
  const double ratio = Median(window) / Median(cmd);
  const double best = *std::min_element(window.begin(), window.end()) / *std::min_element(cmd.begin(), cmd.end());
  std::printf("\n%d records, %d rounds\n", records, rounds);
  std::printf("command line  median %.2f s\n", Median(cmd));
  std::printf("window run    median %.2f s   ratio %.2fx (best rounds %.2fx; goal <= 1.10x)\n", Median(window), ratio,
              best);
  std::printf(
      "window answered events within %.0f ms at worst, p99 %.0f ms (goal <= 100 ms); an idle window "
      "during the command line: worst %.0f ms, p99 %.0f ms\n",
      windowLate.Worst, windowLate.P99, idleLate.Worst, idleLate.P99);
  std::printf("rows: %s\n", rowsOk ? "every record in both tables" : "MISMATCH");
  {
    // Stop pressed one second into a run: how long until the run ended.
    const std::string db = dir + "/stopped.sqlite";
    FreshDb(db);
    // A separate run on its own database with Stop pressed after 1000 ms; its rows are printed but
    // not part of the exit code.
    const TWindowRound stopped = RunInWindow(sessionPath, db, 1000);
    TDBConvertApp::DestDBObjectFactory()->GetLogon()->Disconnect();
    std::printf("Stop after 1 s: the run ended %.0f ms later with %lld rows (goal <= 1000 ms)\n", stopped.StopMs,
                Rows(db));
  }
  TApp::FreeInstance();
  // Exits with 1 if any round's exit status, Run result or row count did not match.
  return rowsOk ? 0 : 1;
}
