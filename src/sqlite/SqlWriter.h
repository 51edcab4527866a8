#pragma once
// Writes the load statements with literal values into an SQL script file
// instead of running them.
#include <memory>
#include <string>

#include "engine/FlatFileWriter.h"
#include "sqlite/SqlCreator.h"

class TTableStruct;

class TSqlWriter : public TFlatFileWriter {
 public:
  TSqlWriter();
  ~TSqlWriter() override;

  void SetTableStruct(TTableStruct* tableStruct);
  TSqlCreator* SqlCreator() const { return FCreator.get(); }

  bool NeedsInitByTableStruct() override { return true; }
  void InitBySourceTableStruct(TTableStruct& tableStruct) override;
  bool NeedsSourceSample() override { return true; }
  void ReadSourceSample(const TSampleRows& rows) override;
  void BeforeWork() override;
  void NewRecord() override;
  void SetValue(int i, std::string_view value) override;
  void Write() override;

 private:
  std::string FTemplate;
  std::string FCurrent;
  std::unique_ptr<TSqlCreator> FCreator;
  TTableStruct* FTableStruct = nullptr;
  // Update and upsert: the key's column, whose value a record must have.
  int FKeyIndex = -1;
};
