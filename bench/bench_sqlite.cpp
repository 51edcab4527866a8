// Rows per second of the database writer against a plain C loop binding
// the same values into the same table with the same commit rhythm.
// Both use synchronous=OFF so that the disk does not hide the bind path;
// FERROLUNE_BENCH_ROWS overrides the row count (default 1000000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DataReader.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/UniDBWriter.h"
#include "valueparse/DateFormatParser.h"

namespace {
// Matches the eight columns of kCreate, in the same order.
constexpr int kColumns = 8;
// Pool rows repeat every 4096 rows, and row n uses entry n%4096.
constexpr int kPool = 4096;
constexpr const char* kCreate =
    "create table t (id INTEGER, name VARCHAR(40), price DOUBLE, created DATETIME, "
    "active BOOLEAN, qty INTEGER, note VARCHAR(40), score DOUBLE)";

long Rows() {
  const char* env = std::getenv("FERROLUNE_BENCH_ROWS");
  return env ? std::atol(env) : 1000000;
}

// Text values as a reader hands them over; column 0 (id) is the row number.
struct TPool {
  // Column 0 is left empty because the id is formatted from the row number at write time.
  std::vector<std::array<std::string, kColumns>> rows;
  // The values follow these examples. Column 2 is i%1000 "." i%100, so i=123 gives "123.23".
  // Column 5 is "null" when i%5==0, column 6 is "null" for even i, and column 7 is
  // std::to_string(i*0.25) with six decimals, so i=123 gives "30.750000".
  TPool() {
    rows.resize(kPool);
    for (int i = 0; i < kPool; ++i) {
      auto& r = rows[i];
      r[1] = "customer name " + std::to_string(i * 7919 % 100000);
      r[2] = std::to_string(i % 1000) + "." + std::to_string(i % 100);
      char date[32];
      // This layout matches the "yyyy-mm-dd hh24:mi:ss" mask set for the created column in the
      // writer benchmark.
      std::snprintf(date, sizeof date, "2024-%02d-%02d %02d:%02d:%02d", 1 + i % 12, 1 + i % 28, i % 24, i % 60,
                    (i * 7) % 60);
      r[3] = date;
      r[4] = i % 3 == 0 ? "false" : "true";
      r[5] = i % 5 == 0 ? "null" : std::to_string(i % 250);
      r[6] = i % 2 == 0 ? "null" : "note " + std::to_string(i);
      r[7] = std::to_string(i * 0.25);
    }
  }
};

// Built once on the first call; both benchmarks bind from the same strings.
const TPool& Pool() {
  static TPool pool;
  return pool;
}

// The process id in the name keeps parallel runs apart. Any stale file is removed, then only the
// empty table is created. Return codes are not checked.
std::string FreshDb(const char* name) {
  std::string path = (std::filesystem::temp_directory_path() /
                      (std::string("ferrolune_bench_") + std::to_string(getpid()) + "_" + name + ".db"))
                         .string();
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

void BM_PlainLoop(benchmark::State& state) {
  const long rows = Rows();
  const TPool& pool = Pool();
  for (auto _ : state) {
    std::string path = FreshDb("plain");
    sqlite3* db = nullptr;
    // Opened as the writer's connection is: one thread, no handle mutex.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into t values (?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    char id[24];
    for (long n = 0; n < rows; ++n) {
      const auto& r = pool.rows[n % kPool];
      // The id is formatted as text and parsed back so that the plain loop pays the same
      // text-to-integer step as the writer, which receives text.
      auto [end, ec] = std::to_chars(id, id + sizeof id, n);
      long long idValue = 0;
      std::from_chars(id, end, idValue);
      sqlite3_bind_int64(st, 1, idValue);
      // SQLITE_STATIC tells SQLite not to copy the bytes; the pool strings outlive the step that
      // reads them.
      sqlite3_bind_text(st, 2, r[1].data(), static_cast<int>(r[1].size()), SQLITE_STATIC);
      sqlite3_bind_double(st, 3, std::strtod(r[2].c_str(), nullptr));
      sqlite3_bind_text(st, 4, r[3].data(), static_cast<int>(r[3].size()), SQLITE_STATIC);
      // The boolean is bound as 1 for "true" and 0 for anything else.
      sqlite3_bind_int(st, 5, r[4] == "true");
      if (r[5] == "null")
        sqlite3_bind_null(st, 6);
      else
        sqlite3_bind_int64(st, 6, std::strtoll(r[5].c_str(), nullptr, 10));
      if (r[6] == "null")
        sqlite3_bind_null(st, 7);
      else
        sqlite3_bind_text(st, 7, r[6].data(), static_cast<int>(r[6].size()), SQLITE_STATIC);
      sqlite3_bind_double(st, 8, std::strtod(r[7].c_str(), nullptr));
      sqlite3_step(st);
      sqlite3_reset(st);
      // Commits after every 1000th row. For example, n=999 commits rows 1 through 1000.
      if ((n + 1) % 1000 == 0) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      }
    }
    // Commits the remainder: with 1,000,500 rows, the last 500.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::filesystem::remove(path);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SqliteWriter(benchmark::State& state) {
  const long rows = Rows();
  const TPool& pool = Pool();
  // Registers the SQLite classes before a factory is created by name.
  RegisterSqliteClasses();
  for (auto _ : state) {
    std::string path = FreshDb("writer");
    TDBObjectFactory factory("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", path);
    factory.GetLogon()->LogonFromCmdLine(params);
    factory.GetConnection()->ExecSql("PRAGMA synchronous=OFF");
    TDBConvertObjectFactory convert;
    convert.SetConnection(factory.GetConnection());
    TDBTableStruct s;
    s.SetFactory(&factory);
    s.TableName = "t";
    s.LoadType = "Append";
    s.FillStruct();
    // Tells the writer how to read the created column's text values.
    s.DateFormats.SetValue("created", "yyyy-mm-dd hh24:mi:ss");
    auto writer = convert.CreateWriter();
    writer->SetTableStruct(&s);
    writer->BeforeWork();
    char id[24];
    for (long n = 0; n < rows; ++n) {
      const auto& r = pool.rows[n % kPool];
      auto [end, ec] = std::to_chars(id, id + sizeof id, n);
      // Every row goes NewRecord, then one SetValue per column, then Write.
      writer->NewRecord();
      // The view points into the id buffer, which the next row overwrites, so it must be used
      // before then.
      writer->SetValue(0, std::string_view(id, end - id));
      // As the JSON reader hands a null: the null value, not the text.
      for (int c = 1; c < kColumns; ++c) writer->SetValue(c, r[c] == "null" ? NullValue() : std::string_view(r[c]));
      writer->Write();
    }
    // The writer is finished and destroyed before the connection it uses is closed.
    writer->AfterWork();
    writer.reset();
    factory.GetLogon()->Disconnect();
    std::filesystem::remove(path);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Rates are filled by the reporter from the measured real time.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Rates are collected before the normal console output is printed.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Only the per-repetition runs count; aggregate runs such as mean or median are skipped.
      if (r.run_type != Run::RT_Iteration) continue;
      // Per-iteration time times the iteration count gives total time in the run's unit, then
      // seconds. For example, 2000 ms over 1 iteration is 2 s, which is 500,000 rows/s at
      // 1,000,000 rows.
      double seconds = r.GetAdjustedRealTime() * r.iterations / (r.time_unit == benchmark::kMillisecond ? 1e3 : 1e9);
      double cpu = r.GetAdjustedCPUTime() * r.iterations / (r.time_unit == benchmark::kMillisecond ? 1e3 : 1e9);
      double rate = seconds > 0 ? static_cast<double>(Rows()) * r.iterations / seconds : 0;
      double cpuRate = cpu > 0 ? static_cast<double>(Rows()) * r.iterations / cpu : 0;
      // Best of the repetitions: other work on the machine only slows runs down.
      auto best = [](double& slot, double v) { slot = std::max(slot, v); };
      // Runs are assigned by name to one of the two slots.
      if (r.benchmark_name().find("Plain") != std::string::npos) best(plain, rate), best(plainCpu, cpuRate);
      if (r.benchmark_name().find("Writer") != std::string::npos) best(writer, rate), best(writerCpu, cpuRate);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Best rates seen so far; 0 means that benchmark has not run.
  double plain = 0, writer = 0, plainCpu = 0, writerCpu = 0;
};
}  // namespace

// One iteration per repetition, since each iteration is a full load of every row; three
// repetitions feed the best-of rates.
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SqliteWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A ratio is printed only when both benchmarks produced a rate.
  if (reporter.plain > 0 && reporter.writer > 0)
    std::printf("writer / plain loop rows/s ratio: %.3f (writer %.0f rows/s, plain %.0f rows/s; goal >= 0.8)\n",
                reporter.writer / reporter.plain, reporter.writer, reporter.plain);
  if (reporter.plainCpu > 0 && reporter.writerCpu > 0)
    std::printf("same by CPU time (less noise on a shared machine): %.3f\n", reporter.writerCpu / reporter.plainCpu);
  benchmark::Shutdown();
  return 0;
}
