// Date detection and rewriting against a plain reference measured in the
// same run; the ratios are printed after the table.
#include <benchmark/benchmark.h>

// Must be defined before pcre2.h is included; it selects the 8-bit code unit functions used below.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "valueparse/DateFormatDetector.h"
#include "valueparse/NumberFormatParser.h"
#include "valueparse/SqliteDateFormatParser.h"

// Counts heap allocations so the hot paths can show they make none. Kept out
// of line: inlined, GCC takes malloc/free under new/delete for a mismatch.
std::atomic<long> gAllocations{0};

__attribute__((noinline)) void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-size request still asks malloc for one byte, and failure throws std::bad_alloc as
  // operator new must.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both the unsized and the sized forms free, matching the malloc above.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations per processed value, measured over the timed loop.
class TAllocationCounter {
 public:
  // Takes its snapshot when constructed, after the test values are built, so building the inputs
  // is not counted.
  TAllocationCounter() : FStart(gAllocations.load()) {}
  void Report(benchmark::State& state, std::size_t valuesPerIteration) const {
    double values = static_cast<double>(state.iterations()) * static_cast<double>(valuesPerIteration);
    // Example: 3 allocations over 1000 iterations of 1500 values report 2e-6; no processed values
    // report 0.
    state.counters["allocs_per_value"] = values > 0 ? static_cast<double>(gAllocations.load() - FStart) / values : 0;
  }

 private:
  long FStart;
};

// What a JSON date column and its neighbours look like.
std::vector<std::string> MixedValues() {
  // 250 rounds of six values, 1500 in all: three date/time layouts, a word, a decimal and an
  // integer; e.g. i=13 adds "abc-123" (kWords[13 % 7]), "481.13" and "1361477".
  std::vector<std::string> v;
  char buf[64];
  for (int i = 0; i < 250; ++i) {
    int y = 1990 + i % 30, m = 1 + i % 12, d = 1 + i % 28, h = i % 24, mi = i % 60, s = (i * 7) % 60;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, m, d, h, mi, s);
    v.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    v.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    v.emplace_back(buf);
    static const char* const kWords[] = {"hello", "Widget Pro", "N/A", "", "Berlin", "true", "abc-123"};
    v.emplace_back(kWords[i % 7]);
    std::snprintf(buf, sizeof buf, "%d.%02d", i * 37, i % 100);
    v.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "%d", i * 104729);
    v.emplace_back(buf);
  }
  return v;
}

// 1000 values, all in the one layout the fixed format option below reads.
std::vector<std::string> DateTimeValues() {
  std::vector<std::string> v;
  char buf[64];
  for (int i = 0; i < 1000; ++i) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 1990 + i % 30, 1 + i % 12, 1 + i % 28, i % 24,
                  i % 60, (i * 7) % 60);
    v.emplace_back(buf);
  }
  return v;
}

void BM_Detect(benchmark::State& state) {
  const auto values = MixedValues();
  // One detector serves every value of every iteration.
  TDateFormatDetector d;
  TAllocationCounter allocations;
  // DoNotOptimize keeps each result, so the call cannot be dropped as unused.
  for (auto _ : state)
    for (const auto& s : values) benchmark::DoNotOptimize(d.DetectIndex(s));
  allocations.Report(state, values.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_Detect);

// Same input as BM_Detect, so the two times differ only by the pre-filter; no allocation counter
// here.
void BM_DetectWithoutPreFilter(benchmark::State& state) {
  const auto values = MixedValues();
  TDateFormatDetector d;
  for (auto _ : state)
    for (const auto& s : values) benchmark::DoNotOptimize(d.DetectIndexExhaustive(s));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_DetectWithoutPreFilter);

// Reference: one JIT-compiled PCRE2 match per value.
void BM_DetectReferenceOneMatch(benchmark::State& state) {
  const auto values = MixedValues();
  // The expression the detector itself has for "yyyy-mm-dd", so the reference does the same work
  // as one format check.
  const std::string& pattern = TDateFormatDetector::FormatPattern(TDateFormatDetector::IndexOfFormat("yyyy-mm-dd"));
  int err;
  PCRE2_SIZE off;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), 0, &err, &off, nullptr);
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  // Match data is made once, outside the loop, so the timed matches do not allocate.
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  for (auto _ : state)
    for (const auto& s : values)
      benchmark::DoNotOptimize(
          pcre2_jit_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, md, nullptr));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
  pcre2_match_data_free(md);
  pcre2_code_free(code);
}
BENCHMARK(BM_DetectReferenceOneMatch);

// Rewrites every value with one format option into a reused buffer.
void RunFormatValue(benchmark::State& state, const std::vector<std::string>& values, std::string_view formatOption) {
  TSqliteDateFormatParser p;
  std::string out;
  TAllocationCounter allocations;
  for (auto _ : state)
    for (const auto& s : values) {
      out.clear();
      benchmark::DoNotOptimize(p.FormatValue(s, formatOption, out));
    }
  allocations.Report(state, values.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_FormatValueFixed(benchmark::State& state) { RunFormatValue(state, DateTimeValues(), "yyyy-mm-dd hh24:mi:ss"); }
BENCHMARK(BM_FormatValueFixed);

// Reference: sscanf of the six fields and snprintf of the unpadded result.
void BM_FormatValueReferenceScanf(benchmark::State& state) {
  const auto values = DateTimeValues();
  char buf[64];
  for (auto _ : state)
    for (const auto& s : values) {
      int y, m, d, h, mi, sec;
      if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &mi, &sec) == 6)
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", y, m, d, h, mi, sec));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatValueReferenceScanf);

// Runs the 1500 mixed values; its ratio below uses the same sscanf reference as the fixed format.
void BM_FormatValuePerRecord(benchmark::State& state) { RunFormatValue(state, MixedValues(), "detect per record"); }
BENCHMARK(BM_FormatValuePerRecord);

void BM_NumberConvert(benchmark::State& state) {
  const auto values = MixedValues();
  // '.' is the decimal separator the parser is built with.
  TNumberFormatParser p('.');
  std::string out;
  TAllocationCounter allocations;
  for (auto _ : state)
    for (const auto& s : values) {
      out.clear();
      TNumberFormat f = p.Classify(s);
      // Values classified as nfHex skip the conversion but still count in items processed and in
      // the allocation divisor.
      if (f == nfHex) continue;
      benchmark::DoNotOptimize(p.Convert(s, f, "DB", out));
    }
  allocations.Report(state, values.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_NumberConvert);

// Reference: strtod of the same values.
void BM_NumberReferenceStrtod(benchmark::State& state) {
  const auto values = MixedValues();
  for (auto _ : state)
    for (const auto& s : values) benchmark::DoNotOptimize(std::strtod(s.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_NumberReferenceStrtod);

// Keeps each benchmark's CPU time per iteration under its function name and prints the ratios once
// all runs are reported.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        FNanos[r.run_name.function_name] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Example: 30000 ns for BM_Detect against 15000 ns for the reference prints 2.00.
    Ratio("BM_Detect", "BM_DetectReferenceOneMatch");
    Ratio("BM_DetectWithoutPreFilter", "BM_DetectReferenceOneMatch");
    Ratio("BM_FormatValueFixed", "BM_FormatValueReferenceScanf");
    Ratio("BM_FormatValuePerRecord", "BM_FormatValueReferenceScanf");
    Ratio("BM_NumberConvert", "BM_NumberReferenceStrtod");
  }

 private:
  // A pair is left out when either side did not run, e.g. was filtered away, or the reference time
  // is 0.
  void Ratio(const std::string& a, const std::string& b) {
    if (FNanos.count(a) && FNanos.count(b) && FNanos[b] > 0)
      std::printf("ratio %s / %s = %.2f\n", a.c_str(), b.c_str(), FNanos[a] / FNanos[b]);
  }
  std::map<std::string, double> FNanos;
};

}  // namespace

int main(int argc, char** argv) {
  // The "C" locale keeps '.' as the decimal point for sscanf, snprintf and strtod.
  std::setlocale(LC_ALL, "C");
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
