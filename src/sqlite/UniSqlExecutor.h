/*
 * An executor over one connection: statements go to an owned TSqliteScript, whose affected-row
 * count it reports, and the connection is kept only to hand back.
 */
#pragma once
#include "sqlite/SqlExecutor.h"
#include "sqlite/SqliteScript.h"

class TSqliteConnection;

class TUniSqlExecutor : public TSqlExecutor {
 public:
  explicit TUniSqlExecutor(TSqliteConnection* connection);
  bool Execute(const std::string& sql) override;
  TSqliteConnection* Connection() const { return FConnection; }
  int RowsAffected() const { return FScript.RowsAffected(); }

 private:
  TSqliteScript FScript;
  TSqliteConnection* FConnection;
};
