#pragma once
// Temporary folder with HOME/XDG_CONFIG_HOME pointed inside it, and a
// connection to a fresh database file there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "sqlite/SqliteClassInit.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteQuery.h"

class TTempDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrolune_sqlite_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    RegisterSqliteClasses();
    dbPath_ = (dir_ / "test.db").string();
    conn_ = std::make_unique<TSqliteConnection>();
    conn_->SetDatabase(dbPath_);
    conn_->SetOption("ForceCreateDatabase", "True");
    conn_->Connect();
  }
  void TearDown() override {
    conn_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Exec(const std::string& sql) { conn_->ExecSql(sql); }
  // The first column of the first row, "NULL" for a NULL, "<none>" without a row.
  std::string Scalar(const std::string& sql, TSqliteConnection* c = nullptr) {
    TSqliteQuery q(c ? c : conn_.get());
    q.SetSql(sql);
    q.Open();
    if (q.Eof()) return "<none>";
    return q.ValueIsNull(0) ? "NULL" : std::string(q.ValueText(0));
  }
  // A second connection to the same file, as another process would see it.
  std::unique_ptr<TSqliteConnection> Second() {
    auto c = std::make_unique<TSqliteConnection>();
    c->SetDatabase(dbPath_);
    c->Connect();
    return c;
  }
  std::filesystem::path dir_;
  std::string dbPath_;
  std::unique_ptr<TSqliteConnection> conn_;
};
