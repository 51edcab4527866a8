#pragma once
// A logged-on SQLite destination in a throw-away home, and prompts that
// record what the Target page and "Create Table" would have said.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sqlite/DBObjectFactory.h"
#include "sqlite/TestDb.h"
#include "ui/target/TargetPrompts.h"

class TTargetRecordingPrompts : public TTargetPrompts {
 public:
  void Message(QWidget*, const std::string& text) override { Messages.push_back(text); }
  void ReportError(QWidget*, const std::string& message) override {
    Messages.push_back(message);
    Reported.push_back(message);
  }
  void SqlMessage(QWidget*, const std::string& message, const std::string& sql) override {
    SqlMessages.emplace_back(message, sql);
  }
  std::string Last() const { return Messages.empty() ? std::string() : Messages.back(); }

  std::vector<std::string> Messages;
  std::vector<std::string> Reported;  // for the error handler (also in Messages)
  std::vector<std::pair<std::string, std::string>> SqlMessages;
};

class TTargetTest : public TTempDbTest {
 protected:
  void SetUp() override {
    TTempDbTest::SetUp();
    FFactory = std::make_unique<TDBObjectFactory>("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", dbPath_);
    FFactory->GetLogon()->LogonFromCmdLine(params);
  }
  void TearDown() override {
    FFactory.reset();
    TTempDbTest::TearDown();
  }
  std::string Db(const std::string& sql) { return Scalar(sql, FFactory->GetConnection()); }

  std::unique_ptr<TDBObjectFactory> FFactory;
  TTargetRecordingPrompts FPrompts;
};
