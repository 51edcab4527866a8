/*
 * Tests the application object: its name from the executable path, accessors that throw until an
 * instance exists, and the factories, logon options and info a TFerrolune instance holds. It also
 * covers database kind abbreviations and how TFerrolune::Main chooses between a command-line job
 * and the window. AppTestHome gives each test fresh HOME folders and frees the instance
 * afterwards. TFakeWindow stands in for the window layer to see what Main asks of it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestHome.h"
#include "app/Ferrolune.h"
#include "app/LogonBatchFileCreator.h"
#include "app/WindowMode.h"
#include "engine/SessionObjectFactory.h"
#include "infra/DebugHelper.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteConnection.h"

namespace {

class AppTest : public AppTestHome {
 protected:
  // Puts a program name first and a null after the last pointer, as a real argv has; the pointers
  // stay valid because args lives until Main returns.
  int Main(std::vector<std::string> args, TWindowMode* window = nullptr) {
    args.insert(args.begin(), "ferrolune");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return TFerrolune::Main(static_cast<int>(args.size()), argv.data(), window);
  }
};

// The folder goes and one lowercase ".exe" is removed wherever it sits, so "a.exe1" gives "a1",
// while "A.EXE" is kept whole.
TEST(App, ApplicationNameFromExecutable) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:/Program Files/Tool.exe", "Tool"},
      {"/usr/bin/ferrolune", "ferrolune"},
      {"/x/Ferrolune.exe.exe", "Ferrolune.exe"},
      {"A.EXE", "A.EXE"},
      {"/x/a.exe1", "a1"},
  };
  for (const Case& c : cases) EXPECT_EQ(TApp::ApplicationNameFromPath(c.path), c.name) << c.path;
}

TEST_F(AppTest, AccessorsFailWithoutAnInstance) {
  struct Case {
    void (*call)();
    const char* text;
  } cases[] = {
      {[] { TApp::Instance(); }, "TApp not create."},
      {[] { TConvertApp::Instance(); }, "TConvertApp not create."},
      {[] { TDBConvertApp::Instance(); }, "TDBConvertApp not create."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only if the accessor did not throw.
      ADD_FAILURE() << c.text;
    } catch (const EError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  // The failed accessors create no instance.
  EXPECT_FALSE(TApp::HasInstance());
}

TEST_F(AppTest, SingleInstanceWithKindsAndSystemInfo) {
  // The first call creates the instance, and every accessor of its base classes returns the same
  // pointer.
  TFerrolune* app = TFerrolune::Instance();
  EXPECT_EQ(TFerrolune::Instance(), app);
  EXPECT_EQ(TApp::Instance(), app);
  EXPECT_EQ(TDBConvertApp::Instance(), app);
  EXPECT_EQ(app->SourceDBKind(), "");
  EXPECT_EQ(app->DestDBKind(), "Sqlite");
  // Only the destination has a database object factory; its connection is
  // shared with the destination convert-object factory.
  EXPECT_EQ(TDBConvertApp::SourceDBObjectFactory(), nullptr);
  ASSERT_NE(TDBConvertApp::DestDBObjectFactory(), nullptr);
  ASSERT_NE(TDBConvertApp::SourceConvertObjectFactory(), nullptr);
  ASSERT_NE(TDBConvertApp::DestConvertObjectFactory(), nullptr);
  EXPECT_EQ(TDBConvertApp::SourceConvertObjectFactory()->Connection(), nullptr);
  EXPECT_EQ(TDBConvertApp::DestConvertObjectFactory()->Connection(),
            TDBConvertApp::DestDBObjectFactory()->GetConnection());
  EXPECT_NE(app->GetDestLogonOption(), nullptr);
  EXPECT_EQ(app->GetSourceLogonOption(), nullptr);
  ASSERT_NE(GetSessionObjectFactory(), nullptr);
  EXPECT_EQ(GetSessionObjectFactory(), app->SessionObjectFactory());
  EXPECT_NE(app->SessionManager(), nullptr);
  ASSERT_NE(app->LogonBatchFileCreator(), nullptr);
  EXPECT_EQ(app->LogonBatchFileCreator()->DestLogonOption(), app->GetDestLogonOption());
  for (const char* name :
       {"UJsonReader.TJsonReader", "UJsonSourceOptions.TJsonSourceOptions", "USqliteWriter.TSqliteWriter",
        "USqliteDateFormatParser.TSqliteDateFormatParser", "UConvertSessionExecutor.TConvertSessionExecutor"})
    EXPECT_TRUE(TRttiUtil::IsRegistered(name)) << name;
  EXPECT_EQ(app->GetSourceDBInfo(), "");
  EXPECT_EQ(app->GetDestDBInfo(), "");  // not connected
  // An empty file is enough for SQLite to open as a database.
  WriteStringToFile(Path("empty.db"), "");
  TSqliteConnection* connection = TDBConvertApp::DestDBObjectFactory()->GetConnection();
  connection->SetDatabase(Path("empty.db"));
  connection->Connect();
  // Info is reported only once the connection is open, and it carries the library's version.
  EXPECT_EQ(app->GetDestDBInfo(), std::string("DB Type: Sqlite\r\nVersion: ") + sqlite3_libversion());
  EXPECT_NE(app->GetSystemInfo().find("\r\nDest DB Version: "), std::string::npos);
  const std::string info = app->GetSystemInfo();
  EXPECT_NE(info.find("\r\nSystem Language: "), std::string::npos) << info;
  EXPECT_NE(info.find("\r\nSystem Decimal Separator: "), std::string::npos) << info;
  // Freeing the instance also clears the global session factory and the database factories.
  TApp::FreeInstance();
  EXPECT_FALSE(TApp::HasInstance());
  EXPECT_EQ(GetSessionObjectFactory(), nullptr);
  EXPECT_EQ(TDBConvertApp::DestDBObjectFactory(), nullptr);
}

TEST(App, KindAbbreviations) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"My", "Mysql"},   {"Ora", "Oracle"},    {"PG", "Postgres"}, {"Sql", "MsSql"},
      {"Mdb", "Access"}, {"Sqlite", "Sqlite"}, {"my", "my"},       {"", ""},
  };
  // Abbreviations match case-sensitively: "my" stays as it is, while "My" expands.
  for (const Case& c : cases) EXPECT_EQ(TDBConvertApp::ExpandDBKind(c.in), c.out) << c.in;
}

// Stands in for the window layer: records what the application object asks of it.
struct TFakeWindow : TWindowMode {
  // Logs an error and hands an exception text to TApp, so the test can see both reach
  // ShowErrorReport.
  int Run(int, char**) override {
    Started = true;
    SawGui = TApp::Instance()->GUIMode();
    TLog::GetLogger()->Error("window failure");
    TApp::HandleException("escaped the event loop");
    return 0;
  }
  void ShowErrorReport(const std::string& title, const std::string& text) override {
    Reports.push_back(title + "|" + text);
  }
  bool Started = false;
  bool SawGui = false;
  std::vector<std::string> Reports;
};

TEST_F(AppTest, AnyArgumentRunsTheCommandLineJobWithoutAWindow) {
  TFakeWindow window;
  EXPECT_EQ(Main({"anything"}, &window), 1);  // no job named: failed, and said so by the status
  // Any argument, however unknown, takes the command-line path, so the window never starts.
  EXPECT_FALSE(window.Started);
  EXPECT_FALSE(TApp::HasInstance());  // freed at the end of the run

  // The job's status is the process's; its log goes to the named file.
  const std::string log = Path("job.log");
  EXPECT_EQ(
      Main({"LOGFILE=" + log, "session=" + Path("missing.jif"), "sqlite_database=" + Path("missing.db")}, &window), 1);
  // The named log file receives the job's error line.
  EXPECT_NE(ReadFileToString(log).find("] [error]\t"), std::string::npos) << ReadFileToString(log);
  EXPECT_FALSE(window.Started);
  EXPECT_TRUE(window.Reports.empty());
  // A command-line run shows no report and writes no exception log.
  EXPECT_FALSE(FileExists(Path("config/Ferrolune/exception.log")));
}

TEST_F(AppTest, WindowModeSetsTheGuiFlagAndTheErrorLogs) {
  TFakeWindow window;
  TDebugHelper::ClearDebugLog();
  // No arguments start the window, which sees GUI mode on.
  EXPECT_EQ(Main({}, &window), 0);
  EXPECT_TRUE(window.Started);
  EXPECT_TRUE(window.SawGui);
  EXPECT_FALSE(TApp::HasInstance());
  // An exception that reached the event loop is shown through the window
  // handed in, with the errors logged so far.
  ASSERT_EQ(window.Reports.size(), 1u);
  // The report's title is the executable's name, here the test binary's.
  EXPECT_EQ(window.Reports[0].rfind("test_app|", 0), 0u) << window.Reports[0];
  EXPECT_NE(window.Reports[0].find("[error]\twindow failure"), std::string::npos);
  EXPECT_NE(window.Reports[0].find("[error]\tescaped the event loop"), std::string::npos);
  // One per-user folder for every file, whatever the executable is called.
  const std::string errorLog = Path("config/Ferrolune/exception.log");
  EXPECT_NE(ReadFileToString(errorLog).find("[error]\twindow failure"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Path("config/test_app")));
  // Startup writes "Start" and the executable name to the debug log, which was cleared before the
  // run.
  EXPECT_NE(TDebugHelper::GetDebugLog().find("[debug]\tStart test_app"), std::string::npos);

  EXPECT_EQ(Main({}), 1);  // a build without windows
}

}  // namespace
