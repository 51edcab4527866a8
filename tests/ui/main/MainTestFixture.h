#pragma once
// What the main window tests share: a throw-away home, a destination
// database factory on a temporary SQLite file, prompts that record instead of
// asking, and a logon form that connects to a given file without a dialog.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "infra/Settings.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteDBLogonOption.h"
#include "ui/common/RecordingPrompts.h"

// Logs on to File as the form's connect does; an empty File cancels.
class TScriptedLogonForm : public TLogonForm {
 public:
  std::string File;
  int Shown = 0;
  bool Show(TDBLogon& logon, TFormUseMode) override {
    ++Shown;
    if (File.empty()) return false;
    dynamic_cast<TSqliteDBLogonOption&>(*logon.Option()).Database = File;
    return logon.ConnectWithOption(true);
  }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

class MainTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    TSettings::Load();
    RegisterSqliteClasses();
    db_ = std::make_unique<TDBObjectFactory>("Sqlite");
    previousDest_ = GetDestDBObjectFactory();
    SetDestDBObjectFactory(db_.get());
    prompts_.Answer = true;
  }
  void TearDown() override {
    SetDestDBObjectFactory(previousDest_);
    db_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A database file made by the engine itself.
  std::string MakeDatabase(const std::string& name, const char* sql) {
    const std::string path = Path(name);
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(handle);
    return path;
  }

  // Runs deferred deletes, so closed windows are gone.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<TDBObjectFactory> db_;
  TDBObjectFactory* previousDest_ = nullptr;
  TRecordingPrompts prompts_;
};
