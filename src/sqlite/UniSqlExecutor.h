#pragma once
#include "sqlite/SqlExecutor.h"
#include "sqlite/SqliteScript.h"

class TSqliteConnection;

class TUniSqlExecutor : public TSqlExecutor {
 public:
  explicit TUniSqlExecutor(TSqliteConnection* connection);
  bool Execute(const std::string& sql) override;
  TSqliteConnection* Connection() const { return connection_; }
  int RowsAffected() const { return script_.RowsAffected(); }

 private:
  TSqliteScript script_;
  TSqliteConnection* connection_;
};
