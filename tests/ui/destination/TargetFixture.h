#pragma once
// A logged-on SQLite destination in a throw-away home, and prompts that
// record what the Target page and "Create Table" would have said.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sqlite/DBObjectFactory.h"
#include "sqlite/TestDb.h"
#include "ui/common/RecordingPrompts.h"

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
  TRecordingPrompts FPrompts;
};
