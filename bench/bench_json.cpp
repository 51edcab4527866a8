// Whole-document parse against RapidJSON's DOM (numbers kept as strings) on
// the same bytes, peak memory of both, and the JSON reader over JSON Lines
// and multi-line files against the bare parse of the same records.
// FERROLUNE_BENCH_JSON_RECORDS sets the record count (default 1,000,000).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "json/JsonNodeCache.h"
#include "json/JsonReader.h"
#include "json/dwsJSON.h"

namespace {

// A value that atol cannot read gives 0, which is raised to 1, so at least one record is always
// made.
long Records() {
  const char* env = std::getenv("FERROLUNE_BENCH_JSON_RECORDS");
  return env ? std::max(1L, std::atol(env)) : 1000000L;
}

std::string Record(long i) {
  const std::string n = std::to_string(i);
  return "{\"id\":" + n + ",\"name\":\"user" + n + "\",\"email\":\"user" + n +
         "@example.com\",\"age\":" + std::to_string(18 + i % 60) + ",\"score\":" + std::to_string(i % 1000) +
         ".25,\"active\":" + (i % 2 ? "true" : "false") + ",\"city\":\"Springfield\",\"note\":\"line \\\"" + n +
         "\\\" caf\\u00e9\"}";
}

// Elements are joined by ",\n", so the text has one line per record. The minified variant later
// strips exactly these newlines.
std::string MakeArray(long n) {
  std::string s = "[";
  for (long i = 0; i < n; ++i) {
    if (i) s += ",\n";
    s += Record(i);
  }
  s += "]";
  return s;
}

// Writes into the system temp directory, truncating any older file. The temporary stream is
// flushed and closed at the end of its statement, before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

// Keeps the fastest of the given number of runs, three by default.
double Seconds(const std::function<void()>& f, int runs = 3) {
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Finds the status line that starts with key and reads the number after it, which is in kB. atol
// skips the blanks before the number. Returns 0 when the key is absent.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

// Peak resident growth (KiB) of f, run in a child so that runs do not mix.
long PeakGrowthKb(const std::function<void()>& f) {
  // The pipe carries the child's result back to the parent. Any failure to create it, or to read a
  // full long from it, yields -1.
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Free heap pages inherited from the parent would hide growth.
    malloc_trim(0);
    // Writing 5 to clear_refs resets VmHWM to the current RSS, so VmHWM minus the earlier VmRSS is
    // the peak growth caused by f alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    f();
    const long growth = StatusKb("VmHWM:") - before;
    // _exit skips atexit handlers and stdio flushing, so the child does not repeat the parent's
    // pending output.
    if (write(fds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  long growth = -1;
  if (read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(fds[0]);
  // Reaps the child so no zombie is left between measurements.
  waitpid(pid, nullptr, 0);
  return growth;
}

// The whole array document shared by all measurements. Moving out of it inside a forked child
// leaves the parent's copy untouched.
std::string gArray;

// Numbers are kept as strings so that RapidJSON does the same kind of work. Aborting on a parse
// error keeps a broken document from showing up as a fast parse. Returns the top-level element
// count.
std::size_t RapidParse(const std::string& text) {
  rapidjson::Document d;
  d.Parse<rapidjson::kParseNumbersAsStringsFlag>(text.data(), text.size());
  if (d.HasParseError()) std::abort();
  return d.Size();
}

// Takes the text as an rvalue so the document can take over its buffer rather than copy it.
std::size_t OwnParse(std::string&& text) {
  auto doc = ParseStringOwned(std::move(text));
  return doc->Root()->ElementCount();
}

// Reads every row through the reader and sums the value lengths so that every value is actually
// fetched. Rows are 1-based, and GotoIndex runs only when there is at least one row.
std::int64_t ReadAllRows(const std::string& path) {
  TJsonReader reader;
  reader.SetFileName(path);
  reader.DataItem = "[]";
  reader.Open();
  std::int64_t bytes = 0;
  if (reader.RowCount() > 0) reader.GotoIndex(1);
  while (reader.HasNext()) {
    for (int i = 0; i < reader.ColumnCount(); ++i) bytes += static_cast<std::int64_t>(reader.GetValue(i).size());
    reader.Next();
  }
  return bytes;
}

// Baseline for JSON Lines: each line is parsed into one reused document, and only lines that yield
// a root are counted.
std::int64_t ParseLines(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  TdwsJSONDocument doc;
  std::int64_t n = 0;
  while (std::getline(in, line)) {
    doc.Parse(line);
    n += doc.Root() ? 1 : 0;
  }
  return n;
}

void BM_RapidJsonDom(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RapidParse(gArray));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gArray.size()));
}

void BM_ParseStringCopy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseString(gArray)->Root()->ElementCount());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gArray.size()));
}

// The copy is made with the timer paused because OwnParse consumes its input, so only the parse
// itself is timed.
void BM_ParseStringOwned(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = gArray;
    state.ResumeTiming();
    benchmark::DoNotOptimize(OwnParse(std::move(copy)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gArray.size()));
}

}  // namespace

BENCHMARK(BM_RapidJsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseStringCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseStringOwned)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const long n = Records();
  gArray = MakeArray(n);
  const double mb = gArray.size() / 1e6;
  std::printf("document: %ld records, %.1f MB\n", n, mb);

  // Each parser runs in its own child, so neither sees the other's heap.
  const long rapidKb = PeakGrowthKb([] { RapidParse(gArray); });
  const long ownKb = PeakGrowthKb([] {
    // The parsed document owns its text, so the input buffer is handed over.
    std::string& text = gArray;
    OwnParse(std::move(text));
  });
  std::printf("peak memory over the input: RapidJSON %ld KiB, ours %ld KiB, ratio %.2f (<= 1 wanted)\n", rapidKb, ownKb,
              rapidKb > 0 ? static_cast<double>(ownKb) / rapidKb : 0.0);

  // This timing includes copying the input. The copy alone is timed below and subtracted: for
  // example, 0.9 s minus 0.1 s gives an ownNet of 0.8 s.
  const double rapid = Seconds([] { RapidParse(gArray); });
  const double own = Seconds([] {
    std::string copy = gArray;
    OwnParse(std::move(copy));
  });
  const double copyOnly = Seconds([] {
    std::string copy = gArray;
    benchmark::DoNotOptimize(copy.data());
  });
  const double ownNet = own - copyOnly;
  // The last figure is rapid/ownNet, so values above 1 mean the own parser is faster.
  std::printf("parse throughput: RapidJSON %.0f MB/s, ours %.0f MB/s, ratio ours/RapidJSON %.2f (>= 1 wanted)\n",
              mb / rapid, mb / ownNet, rapid / ownNet);

  // The whole document through the reader: Open (ParseFile, columns over
  // every record) plus every row, against the bare parse of the same bytes.
  const std::string arrayPath = WriteTemp("ferrolune_bench_array.json", gArray);
  // Only two runs. The node cache is cleared before each one so that every run starts from the
  // same state.
  const double wholeReader = Seconds(
      [&] {
        TJsonNodeCache::Clear();
        ReadAllRows(arrayPath);
      },
      2);
  std::printf("whole document: Open + all rows %.2f s, factor %.2f over the bare parse\n", wholeReader,
              wholeReader / ownNet);
  std::remove(arrayPath.c_str());
  TJsonNodeCache::Clear();
  {
    // The same document minified: one line of the whole size.
    std::string minified;
    // The minified text is never longer than the original, so one reservation is enough.
    minified.reserve(gArray.size());
    for (std::size_t i = 0; i < gArray.size(); ++i)
      if (gArray[i] != '\n') minified.push_back(gArray[i]);
    const std::string minPath = WriteTemp("ferrolune_bench_min.json", minified);
    // Freed right after writing so it does not weigh on the timings that follow.
    minified.clear();
    minified.shrink_to_fit();
    const double minReader = Seconds(
        [&] {
          TJsonNodeCache::Clear();
          ReadAllRows(minPath);
        },
        2);
    std::printf("minified document: Open + all rows %.2f s, factor %.2f over the bare parse\n", minReader,
                minReader / ownNet);
    std::remove(minPath.c_str());
    TJsonNodeCache::Clear();
  }

  // JSON Lines: the reader against the bare parse of each line.
  std::string lines;
  // One record per line, with no array brackets.
  for (long i = 0; i < n; ++i) lines += Record(i) + "\n";
  const std::string linesPath = WriteTemp("ferrolune_bench.jsonl", lines);
  const double lineMb = lines.size() / 1e6;
  lines.clear();
  lines.shrink_to_fit();
  const double bare = Seconds([&] { ParseLines(linesPath); }, 2);
  const double reader = Seconds(
      [&] {
        TJsonNodeCache::Clear();
        ReadAllRows(linesPath);
      },
      2);
  std::printf("JSON Lines %.1f MB: bare parse %.2f s, Open + all rows %.2f s, factor %.2f\n", lineMb, bare, reader,
              reader / bare);

  // Memory of the reader stays flat: the same file at a tenth and at full size.
  const long n10 = std::max(1L, n / 10);
  std::string small;
  for (long i = 0; i < n10; ++i) small += Record(i) + "\n";
  const std::string smallPath = WriteTemp("ferrolune_bench_small.jsonl", small);
  small.clear();
  small.shrink_to_fit();
  // The array text is released before the reader's memory is measured, since each child inherits
  // the parent's heap.
  gArray.clear();
  gArray.shrink_to_fit();
  const long kbSmall = PeakGrowthKb([&] { ReadAllRows(smallPath); });
  const long kbFull = PeakGrowthKb([&] { ReadAllRows(linesPath); });
  std::printf("reader peak growth: %ld records %ld KiB, %ld records %ld KiB\n", n10, kbSmall, n, kbFull);

  // Multi-line objects.
  std::string multi;
  for (long i = 0; i < n; ++i) {
    std::string r = Record(i);
    // Strips the record's outer braces and wraps the body in "{\n" and "\n}\n", so every object
    // spans three lines.
    multi += "{\n" + r.substr(1, r.size() - 2) + "\n}\n";
  }
  const std::string multiPath = WriteTemp("ferrolune_bench_multi.json", multi);
  multi.clear();
  multi.shrink_to_fit();
  const double multiReader = Seconds(
      [&] {
        TJsonNodeCache::Clear();
        ReadAllRows(multiPath);
      },
      1);
  std::printf("multi-line objects: Open + all rows %.2f s (%.2f x the JSON Lines bare parse)\n", multiReader,
              multiReader / bare);
  const long kbMulti = PeakGrowthKb([&] { ReadAllRows(multiPath); });
  std::printf("multi-line reader peak growth: %ld KiB\n", kbMulti);
  std::remove(smallPath.c_str());
  std::remove(linesPath.c_str());
  std::remove(multiPath.c_str());

  // The registered benchmarks run only on request. gArray is rebuilt first because it was cleared
  // above.
  if (std::getenv("FERROLUNE_BENCH_JSON_GBENCH")) {
    gArray = MakeArray(n);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return 0;
}
