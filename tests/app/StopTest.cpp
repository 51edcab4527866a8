// Stop pressed from inside a progress report, as the window's Stop button
// does, during a real JSON-to-SQLite import through the command line's
// session handler.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppTestHome.h"
#include "app/ConvertSessionCmdHandler.h"
#include "app/Ferrolune.h"
#include "engine/NameValueList.h"
#include "infra/FileUtil.h"
#include "infra/WorkControl.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"

namespace {

// Adds a helper that reads back a single number from the database the import wrote.
class StopTest : public AppTestHome {
 protected:
  // Runs the query on its own connection and returns the first column of its first row, or -1 when
  // the query gives no row.
  static std::int64_t Count(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    std::int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
  }
};

// Stops on its first report, as a user pressing Stop while the page updates.
struct TStopOnReport : TProgressSink {
  TCancelRequest Cancel;
  int Reports = 0;
  std::int64_t StoppedAt = -1;
  // Only the first report stops the work; StoppedAt is how many records were done at that moment.
  void Progress(std::int64_t done, std::int64_t) override {
    if (++Reports == 1) {
      StoppedAt = done;
      Cancel.Request();
    }
  }
};

TEST_F(StopTest, StopFromAProgressReportCommitsWhatWasWrittenAndEndsAsStopped) {
  constexpr int kRecords = 400000;  // well over the 50 ms before the first report
  {
    std::ofstream out(Path("in.json"), std::ios::binary);
    // One JSON object per line with ids 1 to N, so the rows written form a prefix exactly when
    // max(id) equals their count.
    for (int i = 1; i <= kRecords; ++i) out << "{\"id\":" << i << ",\"name\":\"n" << i << "\"}\n";
  }
  {
    std::ofstream out(Path("s.jif"), std::ios::binary);
    // A session file in CRLF key=value lines naming the JSON file as source and table t as
    // destination.
    out << "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\n"
           "SourceFile="
        << Path("in.json")
        << "\r\nDataItem=[]\r\nSublevel=1\r\nArrayDataMode=Use First Item\r\nDestTable=t\r\nLoadType=0\r\n"
           "ErrorsToAllow=50\r\n";
  }
  const std::string db = Path("out.db");
  {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_exec(h, "CREATE TABLE t(id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
  TFerrolune* app = TFerrolune::Instance();
  TNameValueList params;
  params.Add("sqlite_database", db);
  // Logs the destination on through the same parameter a command line would pass.
  ASSERT_TRUE(TDBConvertApp::DestDBObjectFactory()->GetLogon()->LogonFromCmdLine(params));

  TStopOnReport stopper;
  TConvertSessionCmdHandler handler(app->SessionObjectFactory());
  // Progress and cancellation both go to the stopper, so its report triggers the stop.
  handler.SetWorkControl(TWorkControl{&stopper, &stopper.Cancel});
  // A stopped run is expected to end with status 2.
  EXPECT_EQ(handler.Execute(Path("s.jif"), Path("run.log")), 2);

  ASSERT_EQ(stopper.Reports, 1);
  // Every record taken before the stop is committed, none after it.
  const std::int64_t rows = Count(db, "SELECT count(*) FROM t");
  EXPECT_EQ(rows, stopper.StoppedAt);
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kRecords);
  EXPECT_EQ(Count(db, "SELECT max(id) FROM t"), rows);
  const std::string log = ReadFileToString(Path("run.log"));
  EXPECT_NE(log.find("Stopped"), std::string::npos) << log;
  // With 1000 rows written, the log reads "... 399000 not read. Stopped by the user at record
  // 1001. A re-run with Skip Rows 1000 continues from record 1001."
  EXPECT_NE(log.find(std::to_string(rows) + " rows written, 0 rejected, 0 not loaded, " +
                     std::to_string(kRecords - rows) + " not read. Stopped by the user at record " +
                     std::to_string(rows + 1) + ". A re-run with Skip Rows " + std::to_string(rows) +
                     " continues from record " + std::to_string(rows + 1) + "."),
            std::string::npos)
      << log;
}

}  // namespace
