/*
 * Runs a script by repeatedly preparing from the current position and advancing to SQLite's tail
 * pointer, so statement boundaries are the engine's own. Each statement is owned by TStmtPtr and
 * finalized on every exit path. Counters are reset per Run; FStop is checked between statements
 * and FProgress fires on exact thousands of changed rows. With leaveLastQuery, a final
 * row-returning statement is kept as text instead of being run.
 */
#include "sqlite/SqliteScriptRunner.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>

#include "infra/Exception.h"
#include "sqlite/SqlScan.h"
#include "sqlite/SqliteConnection.h"

namespace {

struct TStmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using TStmtPtr = std::unique_ptr<sqlite3_stmt, TStmtFinalizer>;

[[noreturn]] void FailScript(sqlite3* db) { throw ESqliteError(sqlite3_errmsg(db), sqlite3_extended_errcode(db)); }

std::string_view TrimmedStatement(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// Differs from TSqliteScript::SplitStatements only in passing true to SplitSqlStatements.
std::vector<std::string> TSqliteScriptRunner::Split(std::string_view script) {
  return SplitSqlStatements(script, true);
}

void TSqliteScriptRunner::Run(std::string_view script, bool leaveLastQuery) {
  // Counters and LastQuery are cleared before the connection check, so a failed Run never reports
  // a previous run's figures.
  FTotal = 0;
  FStatementsRun = 0;
  FLastQuery.clear();
  if (!FConnection || !FConnection->Connected()) throw EError("Connection is not opened");
  sqlite3* db = FConnection->Handle();
  const char* at = script.data();
  const char* const end = script.data() + script.size();
  // The loop ends when only blanks or comments remain.
  while (at < end && !IsBlankSql(std::string_view(at, end - at))) {
    if (FStop && FStop()) throw ESqliteError("interrupted", SQLITE_INTERRUPT);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, at, static_cast<int>(end - at), &raw, &tail);
    TStmtPtr stmt(raw);
    if (rc != SQLITE_OK) FailScript(db);
    const std::string_view text(at, tail - at);
    at = tail;
    // The tail has already moved past the skipped text, so the loop still advances.
    if (!stmt) continue;  // a comment between statements
    const bool returnsRows = sqlite3_column_count(stmt.get()) > 0;
    // The query is left unrun only if nothing but blanks follows it. A row-returning statement
    // earlier in the script is run with its rows discarded.
    if (leaveLastQuery && returnsRows && IsBlankSql(std::string_view(at, end - at))) {
      FLastQuery.assign(TrimmedStatement(text));
      return;
    }
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int step;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) FailScript(db);
    ++FStatementsRun;
    // sqlite3_changes keeps the last DML count across DDL, so it is only
    // read when this statement changed something.
    if (!returnsRows && sqlite3_total_changes64(db) != before) {
      const sqlite3_int64 changed = sqlite3_changes64(db);
      if (changed > 0) {
        FTotal += changed;
        // Example: totals of 999 then 1000 fire once at 1000, but a jump from 999 to 1001 never
        // fires.
        if (FTotal % 1000 == 0 && FProgress) FProgress(FTotal);
      }
    }
  }
}
