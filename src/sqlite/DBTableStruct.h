#pragma once
// Destination table structure filled from the live database.
#include "engine/TableStruct.h"

class TDBObjectFactory;

class TDBTableStruct : public TTableStruct {
 public:
  void SetFactory(TDBObjectFactory* factory);
  TDBObjectFactory* Factory() const { return FFactory; }
  // Column names, field types and database types of Schema.TableName;
  // a missing table raises the engine's error.
  void FillStruct();

 private:
  TDBObjectFactory* FFactory = nullptr;
};
