/*
 * Declares the database-table writer, which owns its SQL creator but only points at the table
 * structure. Field names, the description and source sampling are all answered through that
 * structure.
 */
#pragma once
// Data writer into a database table through the SQL creator.
#include <memory>

#include "engine/DataWriter.h"
#include "sqlite/SqlCreator.h"

class TTableStruct;

class TDBWriter : public TDataWriter {
 public:
  TDBWriter();
  ~TDBWriter() override;

  // Also passes the structure on to the creator, so both see the same table.
  virtual void SetTableStruct(TTableStruct* tableStruct);
  TTableStruct* TableStruct() const { return FTableStruct; }
  TSqlCreator* SqlCreator() const { return FCreator.get(); }

  std::vector<std::string> GetFieldNames() override;
  std::string GetDescription() override;
  bool NeedsInitByTableStruct() override { return false; }
  bool NeedsSourceSample() override;
  void ReadSourceSample(const TSampleRows& rows) override;

 protected:
  // Not owned; null until SetTableStruct.
  TTableStruct* FTableStruct = nullptr;
  std::unique_ptr<TSqlCreator> FCreator;
};
