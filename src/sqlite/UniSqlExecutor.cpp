/*
 * Logs each statement at debug level, runs it through the script, and sets FSucceeded false before
 * rethrowing any exception.
 */
#include "sqlite/UniSqlExecutor.h"

#include "infra/Log.h"

TUniSqlExecutor::TUniSqlExecutor(TSqliteConnection* connection) : FScript(connection), FConnection(connection) {}

bool TUniSqlExecutor::Execute(const std::string& sql) {
  TLog::GetLogger()->Debug(sql);
  FSucceeded = true;
  try {
    FScript.Execute(sql);
  } catch (...) {
    FSucceeded = false;
    throw;
  }
  return true;
}
