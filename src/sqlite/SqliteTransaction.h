#pragma once
// Scope guard: starts a transaction and rolls it back unless Commit ran.
#include "sqlite/SqliteConnection.h"

class TSqliteTransaction {
 public:
  explicit TSqliteTransaction(TSqliteConnection& connection);
  ~TSqliteTransaction();
  TSqliteTransaction(const TSqliteTransaction&) = delete;
  TSqliteTransaction& operator=(const TSqliteTransaction&) = delete;
  void Commit();

 private:
  TSqliteConnection& connection_;
  bool done_ = false;
};
