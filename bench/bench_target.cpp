// The Target page with a wide record: 500 source columns against a 500-field
// table. Opening the page (building the controllers over it) and mapping it
// automatically, against the database probe of the table's fields that the
// page needs anyway, measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "json/JsonSourceOptions.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/TableDestOptions.h"
#include "ui/WindowPrompts.h"
#include "ui/destination/FieldMapUIPackage.h"
#include "ui/destination/SetTableDlg.h"
#include "ui/destination/TableDestController.h"
#include "ui/destination/TableDestUIPackage.h"
#include "ui/destination/TableFieldMapController.h"

namespace {

// Used both as the column count of the table and source built below and in the reporter's line, so
// the printed figure always matches what was built.
constexpr int kColumns = 500;
// Holds the probe's time in seconds once the reporter has seen the FieldProbe run, and stays 0
// until then; the page's ratio is only printed when it is set, which works because BM_FieldProbe
// is registered, and so run, before BM_OpenAndMapPage.
double gReferenceSeconds = 0;

// Dir is declared first, so the temporary folder exists before the constructor body points HOME
// and XDG_CONFIG_HOME into it and writes the database there.
struct TWide {
  QTemporaryDir Dir;
  std::unique_ptr<TDBObjectFactory> Db;
  TDBConvertObjectFactory Convert;
  TJsonSourceOptions Source;

  TWide() {
    setenv("HOME", Dir.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (Dir.path() + "/config").toLocal8Bit().constData(), 1);
    // Runs before the factory at the end is made for "Sqlite".
    RegisterSqliteClasses();
    const std::string file = (Dir.path() + "/wide.db").toStdString();
    std::string create = "create table wide (";
    for (int i = 0; i < kColumns; ++i) {
      // Half match by name, half only once "." reads as "_".
      create += (i ? ", " : "") + std::string(i % 2 ? "rec_f" : "F") + std::to_string(i);
      // The source column that goes with each table column: i=0 pairs "f0" with table column "F0",
      // and i=1 pairs "rec.f1" with "rec_f1".
      Source.ColumnNames.push_back((i % 2 ? "rec.f" : "f") + std::to_string(i));
    }
    // Ten sample rows, each with the same text in all 500 columns.
    Source.SampleRows.assign(10, std::vector<std::string>(kColumns, "2019-03-01"));
    {
      TSqliteConnection c;
      c.SetDatabase(file);
      c.SetOption("ForceCreateDatabase", "True");
      c.Connect();
      // The columns are declared without types, e.g. "create table wide (F0, rec_f1, F2, ...)".
      c.ExecSql(create + ")");
    }
    Db = std::make_unique<TDBObjectFactory>("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", file);
    // Logs on through the same name/value parameters a command line would give.
    Db->GetLogon()->LogonFromCmdLine(params);
    // The converter works over the factory's own connection, not a second one.
    Convert.SetConnection(Db->GetConnection());
  }
};

// Built on first use, inside a benchmark and before its timed loop, so the QApplication from main
// already exists and the setup cost is never measured; both benchmarks share this one database.
TWide& Wide() {
  static TWide wide;
  return wide;
}

void BM_FieldProbe(benchmark::State& state) {
  TWide& w = Wide();
  for (auto _ : state) {
    // A new struct each iteration, so every pass reads the table's 500 fields from the database
    // again.
    TDBTableStruct s;
    s.SetFactory(w.Db.get());
    s.TableName = "wide";
    s.FillStruct();
    benchmark::DoNotOptimize(s.AllFieldNames.data());
  }
}

// Everything the page needs is local to the loop body, so each iteration builds and tears down the
// whole page, both controllers and the destination options.
void BM_OpenAndMapPage(benchmark::State& state) {
  TWide& w = Wide();
  for (auto _ : state) {
    TTableDestOptions dest;
    dest.SetFactories(w.Db.get(), &w.Convert);
    TSetTableDlg page;
    TTableDestUIPackage destPackage;
    TFieldMapUIPackage mapPackage;
    destPackage.BindControls(&page);
    mapPackage.BindControls(&page);
    TTableDestController destController;
    TTableFieldMapController map;
    destController.SetOptions(&dest);
    destController.SetSourceOptions(&w.Source);
    map.SetOptions(&w.Source);
    map.SetDestOptions(&dest);
    // Forwards every destination change to the map controller, which is how picking the table
    // below makes the fields map.
    destController.SetOnChange([&](QObject*) { map.DestChanged(); });
    TWindowPrompts prompts;
    destController.SetPrompts(prompts);
    map.SetPrompts(prompts);
    destController.Init(&destPackage);
    map.Init(&mapPackage);
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt only sends for a user's
    // choice, so the signal is emitted by hand to act like a pick.
    QComboBox* table = destPackage.TablePart()->cbbDestTable;
    table->setCurrentIndex(0);
    emit table->activated(0);
    // A failed validation marks the run with an error instead of reporting a time for a page that
    // did not map.
    if (!map.ValidateAll()) state.SkipWithError("the wide record did not map");
  }
}

BENCHMARK(BM_FieldProbe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndMapPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the page's time as a multiple of the probe measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // GetAdjustedRealTime is in the benchmark's unit, milliseconds here, hence the division; e.g. a
  // 240 ms page against a 12 ms probe prints "20.0 times the field probe".
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& run : runs) {
      const double seconds = run.GetAdjustedRealTime() / 1000.0;
      if (run.benchmark_name().find("FieldProbe") != std::string::npos)
        gReferenceSeconds = seconds;
      else if (gReferenceSeconds > 0)
        std::printf("%s: %.1f ms for %d columns, %.1f times the field probe\n", run.benchmark_name().c_str(),
                    seconds * 1000, kColumns, seconds / gReferenceSeconds);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The 0 keeps a QT_QPA_PLATFORM already set in the environment; it has to be set before
  // QApplication is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
