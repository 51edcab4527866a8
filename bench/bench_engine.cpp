// Overhead of the row loop: the real grid converter between a trivial reader
// and a discarding writer, against a plain loop touching the same values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ConvertItem.h"
#include "engine/ConvertMiscOptions.h"
#include "engine/ConvertRowsSelectOptions.h"
#include "engine/ConvertTypeOptions.h"
#include "engine/DataReader.h"
#include "engine/DataWriter.h"
#include "engine/DestOptions.h"
#include "engine/GridDataConverter.h"
#include "engine/SourceOptions.h"
#include "infra/WorkControl.h"

namespace {

// One million rows per pass. Both benchmarks scale their counters by kRows and kColumns, and
// RatioReporter assumes the same row count for every run.
constexpr int kRows = 1000000;
constexpr int kColumns = 8;
// Rows repeat with a period of 1024, so one small pool serves a million rows. The reader maps its
// 1-based record number n to entry (n-1)%1024, and the plain loop maps its 0-based r to r%1024, so
// both visit entries in the same order. For example, reader record 1025 and loop row 1024 both
// land on entry 0.
constexpr int kDistinctRows = 1024;

// Built once on the first call and shared by the reader and the plain loop, so both touch the very
// same strings. Even columns hold the number r*7919+c and odd columns hold "value " plus r*c. For
// example, row 2 gives "15838" in column 0 and "value 2" in column 1.
const std::vector<std::vector<std::string>>& Pool() {
  static const auto pool = [] {
    std::vector<std::vector<std::string>> rows(kDistinctRows);
    for (int r = 0; r < kDistinctRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        rows[r].push_back(c % 2 ? "value " + std::to_string(r * c) : std::to_string(r * 7919 + c));
    return rows;
  }();
  return pool;
}

// Record numbers are 1-based: Open resets to 1 and HasNext holds while FRecNo <= kRows, so a full
// pass yields exactly kRows rows.
class TBenchReader : public TDataReader {
 public:
  void Open() override { FRecNo = 1; }
  void Close() override {}
  void GotoIndex(int64_t n) override { FRecNo = n; }
  bool HasNext() override { return FRecNo <= kRows; }
  void Next() override { ++FRecNo; }
  std::string GetColumnName(int i) override { return "c" + std::to_string(i); }
  // The returned view points into the static pool, so it stays valid after Next moves on.
  std::string_view GetValue(int i) override { return Pool()[(FRecNo - 1) % kDistinctRows][i]; }
  int64_t RowCount() override { return kRows; }
  int ColumnCount() const override { return kColumns; }
  std::string GetDescription() const override { return "bench"; }
  std::string GetBadFileName() const override { return "/nonexistent/bench_bad.txt"; }
};

// Only the length of each value is added to Sink, so the conversion is charged no storage work.
// Sink is passed to DoNotOptimize after the run so the additions are not dropped.
class TDiscardWriter : public TDataWriter {
 public:
  size_t Sink = 0;
  // Reports kColumns field names, the same count the reader offers.
  std::vector<std::string> GetFieldNames() override { return std::vector<std::string>(kColumns, "c"); }
  void SetValue(int, std::string_view value) override { Sink += value.size(); }
};

// Persistence and naming are no-ops. Only the reader factory does anything here.
class TBenchSource : public TSourceOptions {
 public:
  void SaveToIni(TIniFile&, const std::string&) override {}
  void LoadFromIni(TIniFile&, const std::string&) override {}
  // Each call replaces any previous reader with a fresh one that starts before Open.
  void CreateDataReader() override { FDataReader = std::make_unique<TBenchReader>(); }
  void ConfigDataReader() override {}
  std::string GetSourceName() const override { return "bench"; }
  std::string GetItemName() const override { return "bench"; }
  void SetSourceName(const std::string&) override {}
};

// The writer lives inside the options object, and PrepareDataWriter hands out a plain pointer to
// it. The dest object must therefore outlive every Execute.
class TBenchDest : public TDestOptions {
 public:
  TDiscardWriter Writer;
  void SaveToIni(TIniFile&, const std::string&) override {}
  void LoadFromIni(TIniFile&, const std::string&) override {}
  void PrepareConvert() override {}
  void CreateWriters() override {}
  void PrepareDataWriter() override { FDataWriter = &Writer; }
  void RefreshAfterNTo1First(const std::vector<std::string>&) override {}
  std::string GetDestDescription() const override { return "discard"; }
  std::string GetItemName() const override { return "discard"; }
  void SetDefaultColumns() override {}
};

// Set when the plain loop's run is reported. While it stays 0, converter runs print no ratio line,
// so the plain loop must be reported first.
double gReferenceValuesPerSecond = 0;

// Same pool order, row count and per-value length sum as the converter path, with no converter in
// between.
void BM_PlainLoop(benchmark::State& state) {
  const auto& pool = Pool();
  size_t sink = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r) {
      const auto& row = pool[r % kDistinctRows];
      for (int c = 0; c < kColumns; ++c) {
        std::string_view value = row[c];
        // Keeps each value read from being folded away by the optimizer.
        benchmark::DoNotOptimize(value.data());
        sink += value.size();
      }
    }
    benchmark::DoNotOptimize(sink);
  }
  // kIsRate divides the total by the measured time, wall time here because of UseRealTime. Each
  // iteration counts 8,000,000 values.
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kColumns, benchmark::Counter::kIsRate);
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}

// An idle turn of a window's event loop costs about 1.7 us; this sink spends
// as much on every report, so the window's share of a run shows here.
struct TIdleEventLoopSink : TProgressSink {
  // A busy wait holds the thread for the whole 1.7 us on every call, so the total cost grows with
  // how often the converter reports progress.
  void Progress(std::int64_t, std::int64_t) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(1700);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
};

// Argument 0 runs with no progress sink; argument 1 attaches the idle event-loop sink.
void BM_GridConverter(benchmark::State& state) {
  TIdleEventLoopSink window;
  TBenchSource source;
  TBenchDest dest;
  TConvertTypeOptions type("BenchToDiscard");
  TConvertRowsSelectOptions rows;
  TConvertMiscOptions misc;
  // The item only points at the stack objects above, so they must all outlive the converter.
  TConvertItem item;
  item.TypeOptions = &type;
  item.SourceOptions = &source;
  item.DestOptions = &dest;
  item.RowsSelect = &rows;
  item.Misc = &misc;
  TGridDataConverter converter;
  converter.SetConvertItem(&item);
  if (state.range(0)) converter.SetProgressSink(&window);
  for (auto _ : state) {
    converter.Execute();
    // Every Execute must convert all kRows rows, otherwise the run is marked as failed.
    // SkipWithError does not leave the loop by itself.
    if (converter.Status().ConvertedCount != kRows) state.SkipWithError("rows lost");
  }
  benchmark::DoNotOptimize(dest.Writer.Sink);
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kColumns, benchmark::Counter::kIsRate);
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}

// Registered before the converter so that its run sets the reference rate before any ratio is
// printed.
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument 1: with the window's event loop taking its turns.
BENCHMARK(BM_GridConverter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the converter's speed as a ratio of the plain loop measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The normal console table comes first, then one ratio line per converter run.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& run : runs) {
      // The adjusted real time is per iteration in the registered unit, milliseconds for every
      // benchmark here. For example, 50 ms becomes 0.05 s, and 8,000,000 values / 0.05 s gives
      // 160M values/s.
      double seconds = run.GetAdjustedRealTime() / 1000.0;  // ms unit
      double valuesPerSecond = kRows * static_cast<double>(kColumns) / seconds;
      // Any run whose name contains "PlainLoop" becomes the reference; every later run is compared
      // with it.
      if (run.benchmark_name().find("PlainLoop") != std::string::npos) {
        gReferenceValuesPerSecond = valuesPerSecond;
      } else if (gReferenceValuesPerSecond > 0) {
        // For example, 40M values/s against a 160M reference prints 0.250.
        std::printf("%s: %.2fM values/s (%.0f rows/s), %.3f of the plain loop\n", run.benchmark_name().c_str(),
                    valuesPerSecond / 1e6, valuesPerSecond / kColumns, valuesPerSecond / gReferenceValuesPerSecond);
      }
    }
  }
};

}  // namespace

// Swaps in RatioReporter for the default reporter.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
