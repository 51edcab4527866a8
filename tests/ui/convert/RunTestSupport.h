/*
 * A throw-away home for each test: SetUp makes a fresh temporary folder named from the process id
 * and a counter, points HOME and the XDG variables at it, and creates the application. TearDown
 * frees the application, restores the variables and removes the folder. LogOn must come before
 * Exec or Count, because it sets the database path both use. WriteLines and WriteSession write the
 * inputs, and Load turns a session file into a TConvertSession. Exec and Count open their own
 * SQLite connection on every call.
 */
#pragma once
// A throw-away home with the application object, a logged-on SQLite
// destination and helpers to write JSON files and sessions for runs from
// the window.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Ferrolune.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/NameValueList.h"
#include "sqlite/DBLogon.h"
#include "sqlite/DBObjectFactory.h"

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the process id, this gives names such as ferrolune-uirun-4242-0, then -1 and so on,
    // unique across processes and across tests in one process.
    static std::atomic<int> counter{0};
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
      const char* value = std::getenv(name);
      // nullopt records a variable that was unset, so TearDown unsets it instead of setting it
      // empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune-uirun-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // This clears anything left by an earlier process that had the same id.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (dir_ / "docs").c_str(), 1);
    // The application is created only after the variables point at dir_, so folders derived from
    // them lie inside the throw-away home.
    app_ = TFerrolune::Instance();
  }
  void TearDown() override {
    // The application is freed before the environment is restored and its folder removed.
    TApp::FreeInstance();
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Creates the database with its table and logs the destination on to it.
  void LogOn(const std::string& createSql = "CREATE TABLE t(id INTEGER, name TEXT)") {
    // db_ must be set before Exec, which opens it; sqlite3_open creates the file.
    db_ = Path("out.db");
    Exec(createSql);
    TNameValueList params;
    params.Add("sqlite_database", db_);
    ASSERT_TRUE(TDBConvertApp::DestDBObjectFactory()->GetLogon()->LogonFromCmdLine(params));
  }

  // records lines {"id":i,"name":"n<i>"} for i = first .. first + records - 1.
  void WriteLines(const std::string& name, int records, int first = 1) const {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    std::ofstream out(Path(name), std::ios::binary);
    // For example, records 3 and first 6 write ids 6, 7 and 8. The folder test chains a 1..5, b
    // 6..12 and c 13..15 for 15 distinct ids.
    for (int i = first; i < first + records; ++i) out << "{\"id\":" << i << ",\"name\":\"n" << i << "\"}\n";
  }

  // A session of the JSON Lines file (or, with a folder, of its *.json
  // files) into table t; extra lines are appended to section "Load".
  std::string WriteSession(const std::string& source, bool folder, const std::string& extra = "") const {
    // The file name is fixed per kind, so a second call overwrites the first session.
    const std::string path = Path(folder ? "s.jin" : "s.jif");
    std::ofstream out(path, std::ios::binary);
    out << "[Load]\r\n";
    if (folder)
      out << "ConvertType=JsonSetToTable\r\nSourceType=JsonSet\r\nDestType=Table\r\nSourceStoreType=\r\n"
             "DataFolder="
          << Path(source) << "\r\nFilter=*.json\r\nRecursive=0\r\nMoveFiles=0\r\n";
    else
      out << "ConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceStoreType=File\r\n"
             "SourceFile="
          << Path(source) << "\r\n";
    // Every line ends in CRLF, and extra is appended last inside [Load], so it must supply its own
    // CRLF line ends.
    out << "DataItem=[]\r\nSublevel=1\r\nArrayDataMode=Use First Item\r\nDestTable=t\r\nLoadType=0\r\n"
           "DestFields=id*INTEGER**|name*TEXT**\r\nErrorsToAllow=50\r\n"
        << extra;
    return path;
  }

  std::unique_ptr<TConvertSession> Load(const std::string& path) const {
    return app_->SessionObjectFactory()->LoadSession(path, false);
  }

  void Exec(const std::string& sql) const {
    sqlite3* h = nullptr;
    sqlite3_open(db_.c_str(), &h);
    char* error = nullptr;
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
    // A failed statement is a non-fatal failure; the test goes on.
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
    sqlite3_close(h);
  }
  int64_t Count(const std::string& sql) const {
    sqlite3* h = nullptr;
    sqlite3_open(db_.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    // The result is -1 when the step yields no row; an aggregate such as count(*) always yields
    // one.
    const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
  }

  // Turns the event loop until done holds (false after timeoutMs).
  static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > timeoutMs) return false;
      // Turning events for at most 10 ms lets queued signals from the worker reach the controls;
      // the timeout is checked before each turn.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  std::filesystem::path dir_;
  std::string db_;
  TFerrolune* app_ = nullptr;

 private:
  // Holds the original value of each variable that SetUp replaced.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
