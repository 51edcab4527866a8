#include "sqlite/UniSqlExecutor.h"

#include "infra/Log.h"

TUniSqlExecutor::TUniSqlExecutor(TSqliteConnection* connection)
    : script_(connection), connection_(connection) {}

bool TUniSqlExecutor::Execute(const std::string& sql) {
  TLog::GetLogger()->Debug(sql);
  succeeded_ = true;
  try {
    script_.Execute(sql);
  } catch (...) {
    succeeded_ = false;
    throw;
  }
  return true;
}
