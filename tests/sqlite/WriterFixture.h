#pragma once
// A logged-on destination and a helper that runs rows through the
// database writer as the row loop does.
#include "TestDb.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/UniDBWriter.h"

class TWriterTest : public TTempDbTest {
 protected:
  void SetUp() override {
    TTempDbTest::SetUp();
    FFactory = std::make_unique<TDBObjectFactory>("Sqlite");
    TNameValueList params;
    params.Add("sqlite_database", dbPath_);
    FFactory->GetLogon()->LogonFromCmdLine(params);
    convert_.SetConnection(FFactory->GetConnection());
  }
  void TearDown() override {
    FFactory.reset();
    TTempDbTest::TearDown();
  }
  // Structure of a table with the given load type; fields empty = all.
  std::unique_ptr<TDBTableStruct> Struct(const std::string& table, const std::string& loadType,
                                         const std::vector<std::string>& fields = {}, const std::string& key = "") {
    auto s = std::make_unique<TDBTableStruct>();
    s->SetFactory(FFactory.get());
    s->TableName = table;
    s->LoadType = loadType;
    s->Keys = key;
    s->FillStruct();
    if (!fields.empty()) s->ColumnNames = fields;
    return s;
  }
  // Runs the rows; returns one error text per row ("" when written).
  std::vector<std::string> Run(TTableStruct& s, const std::vector<std::vector<std::string>>& rows,
                               const std::function<void(int)>& afterRow = nullptr) {
    auto writer = convert_.CreateWriter();
    writer->SetTableStruct(&s);
    writer->BeforeWork();
    std::vector<std::string> errors;
    for (size_t r = 0; r < rows.size(); ++r) {
      std::string error;
      try {
        writer->NewRecord();
        for (size_t i = 0; i < rows[r].size(); ++i) writer->SetValue(static_cast<int>(i), rows[r][i]);
        writer->Write();
      } catch (const std::exception& e) {
        error = e.what();
      }
      errors.push_back(error);
      if (afterRow) afterRow(static_cast<int>(r));
    }
    writer->AfterWork();
    return errors;
  }
  std::string Db(const std::string& sql) { return Scalar(sql, FFactory->GetConnection()); }

  std::unique_ptr<TDBObjectFactory> FFactory;
  TDBConvertObjectFactory convert_;
};
