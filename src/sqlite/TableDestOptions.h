#pragma once
// Destination "Table": where the rows go, how they are loaded, which
// columns receive values, and whether a script is written instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/DestOptions.h"
#include "sqlite/DBTableStruct.h"
#include "sqlite/DestSchemaOptions.h"
#include "sqlite/DestTableOptions.h"

class TUniDBWriter;
class TSqlWriter;
class TDBObjectFactory;
class TDBConvertObjectFactory;

class TTableDestOptions : public TDestOptions {
 public:
  // Uses the process-wide destination factories when they are published.
  TTableDestOptions();
  ~TTableDestOptions() override;

  // For callers (and tests) that hold their own factories.
  void SetFactories(TDBObjectFactory* dbFactory, TDBConvertObjectFactory* convertFactory);

  TDestSchemaOptions SchemaOptions;
  TDestTableOptions TableOptions;
  TDBTableStruct& TableStruct() { return *FTableStruct; }

  void SaveToIni(TIniFile& ini, const std::string& section) override;
  void LoadFromIni(TIniFile& ini, const std::string& section) override;
  bool Equals(const TDataConvertModel& other) const override;
  std::string Describe() const override;
  void PrepareConvert() override;
  void CreateWriters() override;
  void FreeWriters() override;
  void PrepareDataWriter() override;
  void RefreshAfterNTo1First(const std::vector<std::string>& /*sourceColumnNames*/) override {}
  std::string GetDestDescription() const override;
  std::string GetItemName() const override;
  void SetDefaultColumns() override;

  TUniDBWriter* DBWriter() const { return FDbWriter.get(); }
  TSqlWriter* SqlWriter() const { return FSqlWriter.get(); }

 private:
  // Picks up factories published after construction.
  void EnsureFactories();
  std::unique_ptr<TDBTableStruct> FTableStruct;
  std::unique_ptr<TUniDBWriter> FDbWriter;
  std::unique_ptr<TSqlWriter> FSqlWriter;
  TDBObjectFactory* FDbFactory = nullptr;
  TDBConvertObjectFactory* FConvertFactory = nullptr;
};
