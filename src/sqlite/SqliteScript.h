#pragma once
// Runs a text of several statements, stopping at the first failing one
// with that statement's error message.
#include <string>
#include <string_view>
#include <vector>

#include "sqlite/SqliteConnection.h"

class TSqliteScript {
 public:
  explicit TSqliteScript(TSqliteConnection* connection) : FConnection(connection) {}
  void SetConnection(TSqliteConnection* connection) { FConnection = connection; }
  // Raises EError with the engine's message of the failing statement.
  void Execute(std::string_view sql);
  // Statements cut where the engine ends them (SplitSqlStatements); the ";"
  // is not part of a statement.
  static std::vector<std::string> SplitStatements(std::string_view sql);
  int RowsAffected() const { return FRowsAffected; }

 private:
  TSqliteConnection* FConnection;
  int FRowsAffected = 0;
};
