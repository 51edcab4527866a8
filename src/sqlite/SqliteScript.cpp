/*
 * Runs SQL text as separate statements, each in its own TSqliteQuery, and sums their changed-row
 * counts. The first failing statement throws, and the rest are skipped.
 */
#include "sqlite/SqliteScript.h"

#include "infra/Exception.h"
#include "sqlite/SqlScan.h"
#include "sqlite/SqliteQuery.h"

std::vector<std::string> TSqliteScript::SplitStatements(std::string_view sql) {
  return SplitSqlStatements(sql, false);
}

void TSqliteScript::Execute(std::string_view sql) {
  FRowsAffected = 0;
  for (const std::string& statement : SplitStatements(sql)) {
    TSqliteQuery q(FConnection);
    q.SetSql(statement);
    q.Execute();
    FRowsAffected += q.RowsAffected();
  }
}
