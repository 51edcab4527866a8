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
  // Rolls back now, raising what SQLite says; the guard is done either way.
  void Rollback();

 private:
  TSqliteConnection& FConnection;
  bool FDone = false;
};
