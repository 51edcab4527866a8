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
#include "ui/sqleditor/SqlForm.h"
#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/SqlResultModel.h"

// Passed to posix_spawnp so sqlite3 gets this process's environment, PATH included.
extern char** environ;

namespace {

// Unset gives 1,000,000; text atol cannot read gives 0.
long Rows() {
  const char* env = std::getenv("FERROLUNE_BENCH_ROWS");
  return env ? std::atol(env) : 1000000;
}

// One file per row count, reused across runs; it is written under a ".part" name and renamed only
// after the commit, so an interrupted write is never taken for a finished database.
std::string DatabasePath() {
  const std::filesystem::path dir = "/tmp/ferrolune-bench-grid";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / ("rows-" + std::to_string(Rows()) + ".db")).string();
  if (std::filesystem::exists(path)) return path;
  const std::string partial = path + ".part";
  // Drops what an earlier, interrupted write left behind.
  std::filesystem::remove(partial);
  sqlite3* db = nullptr;
  sqlite3_open(partial.c_str(), &db);
  // The recursive CTE counts x from 1 to Rows() and makes one row per x; e.g. x=3 gives id 3, name
  // 'customer 23757' (3*7919 % 100000) and price 0.3 ((3 % 1000) / 10.0).
  const std::string sql =
      "pragma synchronous=off; begin;"
      "create table t(id integer primary key, name text, price real, created text, qty integer, note text);"
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < " +
      std::to_string(Rows()) +
      ") insert into t select x, 'customer ' || (x * 7919 % 100000), (x % 1000) / 10.0, "
      "'2024-01-01 00:00:' || (x % 60), x % 250, 'note ' || x from c; commit;";
  // On failure the .part file stays behind and is removed on the next start.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot write %s: %s\n", partial.c_str(), sqlite3_errmsg(db));
    std::exit(1);
  }
  sqlite3_close(db);
  std::filesystem::rename(partial, path);
  return path;
}

// Reads a "/proc/self/status" line such as "VmRSS:   123456 kB"; atol skips the spaces and stops
// at " kB". Gives 0 when the field is absent.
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

// seconds starts at 1e9 as a "not measured" mark that main checks before printing; it keeps the
// best repetition.
struct TBest {
  double seconds = 1e9;
  double peakMb = 0;
};
TBest gCli, gGrid;

// Stamps the first paint of the viewport that shows rows.
class TFirstRowsPaint : public QObject {
 public:
  // The filter goes on the viewport because that is the widget that receives the item view's paint
  // events.
  TFirstRowsPaint(QAbstractItemView* view) : FView(view) { view->viewport()->installEventFilter(this); }
  bool Painted() const { return FPainted; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Paints before the model has rows, such as the empty grid's, pass through untouched, so only
    // a paint that can show rows stops the clock.
    if (FPainted || event->type() != QEvent::Paint || !FView->model() || FView->model()->rowCount() == 0)
      return false;
    // The filter is taken off first and the event delivered directly, so that paint is finished
    // before Painted turns true; returning true keeps Qt from delivering it a second time.
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    FPainted = true;
    return true;
  }

 private:
  QAbstractItemView* FView;
  bool FPainted = false;
};

// The time covers starting sqlite3, its query and its exit; stdout goes to /dev/null so terminal
// output is not part of it.
void BM_SqliteShellFirst50(benchmark::State& state) {
  const std::string path = DatabasePath();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"sqlite3", path.c_str(), "select * from t limit 50", nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    // posix_spawnp searches PATH; if it cannot start sqlite3, this repetition is marked skipped
    // and gCli keeps its 1e9 mark.
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("sqlite3 is not installed");
      break;
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and fills its resource usage; on Linux ru_maxrss is in kilobytes,
    // hence the division by 1024 below.
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    state.SetIterationTime(seconds);
    gCli.seconds = std::min(gCli.seconds, seconds);
    gCli.peakMb = usage.ru_maxrss / 1024.0;
  }
}

void BM_ResultGridFirstRows(benchmark::State& state) {
  const std::string path = DatabasePath();
  for (auto _ : state) {
    // Handles events left over from an earlier repetition before the baseline is read.
    QApplication::processEvents();
    const long baseKb = StatusKb("VmRSS");
    // After this, VmHWM minus the baseline read just above is the growth during this repetition;
    // e.g. 80000 kB before and 112000 kB peak gives 31.25 MB.
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    {
      TSqliteConnection connection;
      connection.SetDatabase(path);
      connection.Connect();
      TSqlForm form(&connection);
      form.resize(1000, 700);
      TFirstRowsPaint probe(form.Grid());
      form.show();
      form.SetSqlText("select * from t");
      form.ExecuteSql();
      while (!probe.Painted()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // The count comes after the rows; the peak includes it and a scroll to the end of what is fetched.
      QElapsedTimer clock;
      clock.start();
      // Waits up to 60 s for the status text with the count; the time was already taken above, so
      // this wait affects only the memory figure.
      while (!form.StatusText().contains("record(s)") && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
      for (int i = 0; i < 5; ++i) {
        form.Grid()->scrollToBottom();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      }
      state.counters["rows fetched"] = form.ResultModel()->rowCount();
    }
    state.SetIterationTime(seconds);
    gGrid.seconds = std::min(gGrid.seconds, seconds);
    // Keeps the largest growth over the repetitions, while seconds keeps the smallest time.
    gGrid.peakMb = std::max(gGrid.peakMb, (StatusKb("VmHWM") - baseKb) / 1024.0);
  }
}

}  // namespace

// Each repetition is a single timed run whose time is set by hand with SetIterationTime.
BENCHMARK(BM_SqliteShellFirst50)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(BM_ResultGridFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ConfigureWindowApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Printed only when both benchmarks ran, i.e. both times moved off their 1e9 mark.
  if (gCli.seconds < 1e9 && gGrid.seconds < 1e9)
    std::printf(
        "%ld rows: first painted rows %.1f ms, sqlite3 shell first 50 rows %.1f ms, ratio %.2f (goal <= 2)\n"
        "peak memory growth of the grid %.1f MB (goal < 50 MB); sqlite3 shell peak RSS %.1f MB\n",
        Rows(), gGrid.seconds * 1e3, gCli.seconds * 1e3, gGrid.seconds / gCli.seconds, gGrid.peakMb, gCli.peakMb);
  benchmark::Shutdown();
  return 0;
}
