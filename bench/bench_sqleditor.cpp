// Opening a table of 1,000,000 rows in the SQL editor's result grid: the
// time until the first rows are painted and the growth of the peak memory,
// against the sqlite3 shell printing the first 50 rows of the same table.
// FERROLUNE_BENCH_ROWS overrides the row count; the database is written once
// under /tmp/ferrolune-bench-grid.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sqlite/SqliteConnection.h"
#include "ui/WindowApp.h"
#include "ui/WindowPrompts.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/SqlResultModel.h"

extern char** environ;

namespace {

long Rows() {
  const char* env = std::getenv("FERROLUNE_BENCH_ROWS");
  return env ? std::atol(env) : 1000000;
}

std::string DatabasePath() {
  const std::filesystem::path dir = "/tmp/ferrolune-bench-grid";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / ("rows-" + std::to_string(Rows()) + ".db")).string();
  if (std::filesystem::exists(path)) return path;
  const std::string partial = path + ".part";
  std::filesystem::remove(partial);
  sqlite3* db = nullptr;
  sqlite3_open(partial.c_str(), &db);
  const std::string sql =
      "pragma synchronous=off; begin;"
      "create table t(id integer primary key, name text, price real, created text, qty integer, note text);"
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < " +
      std::to_string(Rows()) +
      ") insert into t select x, 'customer ' || (x * 7919 % 100000), (x % 1000) / 10.0, "
      "'2024-01-01 00:00:' || (x % 60), x % 250, 'note ' || x from c; commit;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot write %s: %s\n", partial.c_str(), sqlite3_errmsg(db));
    std::exit(1);
  }
  sqlite3_close(db);
  std::filesystem::rename(partial, path);
  return path;
}

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return 0;
}

// Lets the peak resident size start again from the current one.
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

struct TBest {
  double seconds = 1e9;
  double cpuSeconds = 1e9;  // user + system: what waiting for a busy machine does not inflate
  double peakMb = 0;        // the shell; the grid's later rounds
  double firstPeakMb = -1;  // the grid's first round, with the toolkit's one-time set-up
};

double CpuSeconds(const rusage& u) {
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return CpuSeconds(u);
}
TBest gCli, gGrid, gNewEditor;

// Stamps the first paint of the viewport that shows rows.
class TFirstRowsPaint : public QObject {
 public:
  TFirstRowsPaint(QAbstractItemView* view) : FView(view) { view->viewport()->installEventFilter(this); }
  bool Painted() const { return FPainted; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FPainted || event->type() != QEvent::Paint || !FView->model() || FView->model()->rowCount() == 0) return false;
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    FPainted = true;
    return true;
  }

 private:
  QAbstractItemView* FView;
  bool FPainted = false;
};

void BM_SqliteShellFirst50(benchmark::State& state) {
  const std::string path = DatabasePath();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"sqlite3", path.c_str(), "select * from t limit 50", nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("sqlite3 is not installed");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    state.SetIterationTime(seconds);
    gCli.seconds = std::min(gCli.seconds, seconds);
    gCli.peakMb = usage.ru_maxrss / 1024.0;
    gCli.cpuSeconds = std::min(gCli.cpuSeconds, CpuSeconds(usage));
  }
}

// newEditor: the editor window is made and shown within the measured time
// (View Table Data opens a new one); otherwise it is open already and the
// statement is run in it, as F8 does.
void GridFirstRows(benchmark::State& state, bool newEditor, TBest& best) {
  const std::string path = DatabasePath();
  for (auto _ : state) {
    QApplication::processEvents();
    const long baseKb = StatusKb("VmRSS");
    ResetPeak();
    double seconds = 0;
    {
      TSqliteConnection connection;
      connection.SetDatabase(path);
      connection.Connect();
      auto start = std::chrono::steady_clock::now();
      double cpuStart = ProcessCpuSeconds();
      TWindowPrompts prompts;
      auto form = std::make_unique<TSqlForm>(&connection, prompts);
      form->resize(1000, 700);
      TFirstRowsPaint probe(form->Grid());
      form->show();
      form->SetSqlText("select * from t");
      if (!newEditor) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 5);
        start = std::chrono::steady_clock::now();
        cpuStart = ProcessCpuSeconds();
      }
      form->ExecuteSql();
      while (!probe.Painted()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      best.cpuSeconds = std::min(best.cpuSeconds, ProcessCpuSeconds() - cpuStart);
      // The count comes after the rows; the peak includes it and scrolls to the end of what is fetched.
      QElapsedTimer clock;
      clock.start();
      while (!form->StatusText().contains("record(s)") && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
      for (int i = 0; i < 5; ++i) {
        form->Grid()->scrollToBottom();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      }
      state.counters["rows fetched"] = form->ResultModel()->rowCount();
    }
    state.SetIterationTime(seconds);
    best.seconds = std::min(best.seconds, seconds);
    const double growthMb = (StatusKb("VmHWM") - baseKb) / 1024.0;
    if (best.firstPeakMb < 0)
      best.firstPeakMb = growthMb;
    else
      best.peakMb = std::max(best.peakMb, growthMb);
  }
}

void BM_ResultGridFirstRows(benchmark::State& state) { GridFirstRows(state, false, gGrid); }
void BM_NewEditorFirstRows(benchmark::State& state) { GridFirstRows(state, true, gNewEditor); }

}  // namespace

BENCHMARK(BM_SqliteShellFirst50)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(BM_ResultGridFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(BM_NewEditorFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The editor keeps its splitter in the per-user store: not the real user's.
  const std::filesystem::path home = "/tmp/ferrolune-bench-grid/home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  QApplication app(argc, argv);
  ConfigureWindowApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Best rounds: other work on the machine only slows runs down.
  if (gCli.seconds < 1e9 && gGrid.seconds < 1e9 && gNewEditor.seconds < 1e9) {
    std::printf("%ld rows, best of 5 (wall ms / CPU ms):\n", Rows());
    std::printf("sqlite3 shell, first 50 rows: %.1f / %.1f (peak RSS %.1f MB)\n", gCli.seconds * 1e3,
                gCli.cpuSeconds * 1e3, gCli.peakMb);
    const auto line = [](const char* what, const TBest& b) {
      std::printf(
          "%s: %.1f / %.1f, ratio %.2f / %.2f (goal <= 2), peak growth %.1f MB first round, %.1f MB later "
          "(goal < 50)\n",
          what, b.seconds * 1e3, b.cpuSeconds * 1e3, b.seconds / gCli.seconds, b.cpuSeconds / gCli.cpuSeconds,
          b.firstPeakMb, b.peakMb);
    };
    line("open editor, F8 to first painted rows", gGrid);
    line("new editor window to first painted rows", gNewEditor);
  }
  benchmark::Shutdown();
  return 0;
}
