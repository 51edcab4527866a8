/*
 * Wraps one prepared SQLite statement built from FSql on FConnection. Prepare runs lazily, on
 * Execute, Open, Param or FindParam, and builds the field list and one parameter object per
 * placeholder. SetSql, SetConnection and the destructor all go through Unprepare, which discards
 * the parameters before finalizing, since each parameter holds the raw statement pointer. Open,
 * Next and Step drive a forward cursor tracked by FActive and FEof, while Execute steps to the end
 * and resets, leaving bindings in place.
 */
#include "sqlite/SqliteQuery.h"

#include <sqlite3.h>

#include "infra/Exception.h"
#include "infra/StrUtil.h"
#include "sqlite/SqliteFieldTypes.h"

TSqliteQuery::TSqliteQuery(TSqliteConnection* connection) : FConnection(connection) {}

TSqliteQuery::~TSqliteQuery() { Unprepare(); }

void TSqliteQuery::SetConnection(TSqliteConnection* connection) {
  // Setting the same connection or SQL keeps the prepared statement and its bound values.
  if (connection == FConnection) return;
  Unprepare();
  FConnection = connection;
}

void TSqliteQuery::SetSql(std::string sql) {
  if (sql == FSql) return;
  Unprepare();
  FSql = std::move(sql);
}

void TSqliteQuery::Fail() const {
  if (!FConnection || !FConnection->Handle()) throw EError("Connection is not opened");
  throw ESqliteError(sqlite3_errmsg(FConnection->Handle()), sqlite3_extended_errcode(FConnection->Handle()));
}

void TSqliteQuery::Prepare() {
  if (FStmt) return;
  if (!FConnection || !FConnection->Connected()) throw EError("Connection is not opened");
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(FConnection->Handle(), FSql.c_str(), static_cast<int>(FSql.size()), &FStmt, &tail);
  if (rc != SQLITE_OK) {
    // A failed prepare may still have produced a handle, so it is finalized before Fail throws the
    // connection's message and extended code.
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    Fail();
  }
  // SQLite returns OK with no statement for text holding only blanks or comments. Only the first
  // statement of FSql is prepared; the tail is ignored.
  if (!FStmt) throw EError("Empty SQL statement");
  FFields.clear();
  int n = sqlite3_column_count(FStmt);
  for (int i = 0; i < n; ++i) {
    TSqliteField f;
    f.Name = sqlite3_column_name(FStmt, i);
    const char* decl = sqlite3_column_decltype(FStmt, i);
    // Expression columns have no declared type, so they get an empty declared type.
    f.DeclaredType = decl ? decl : "";
    f.DataType = FieldTypeOfDeclaredType(f.DeclaredType);
    FFields.push_back(std::move(f));
  }
  FParams.clear();
  int pc = sqlite3_bind_parameter_count(FStmt);
  for (int i = 1; i <= pc; ++i) {
    const char* name = sqlite3_bind_parameter_name(FStmt, i);
    // Placeholders are 1-based. The first character is dropped from a named one (":id" gives
    // "id"), and an anonymous "?" has no name and becomes "".
    std::string s = name ? name + 1 : "";  // drop the ":" prefix
    FParams.push_back(std::make_unique<TSqliteParam>(FStmt, i, std::move(s)));
  }
}

void TSqliteQuery::Unprepare() {
  FActive = false;
  FEof = true;
  // The parameters go before the statement they point into is finalized.
  FParams.clear();
  if (FStmt) {
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
  }
}

void TSqliteQuery::Execute() {
  Prepare();
  // Runs always end with a reset; only an open result set needs one here.
  if (FActive) sqlite3_reset(FStmt);
  FActive = false;
  int rc;
  while ((rc = sqlite3_step(FStmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // The message and code are copied before the reset, which could otherwise replace the
    // connection's error state.
    std::string msg = sqlite3_errmsg(FConnection->Handle());
    const int code = sqlite3_extended_errcode(FConnection->Handle());
    sqlite3_reset(FStmt);
    throw ESqliteError(msg, code);
  }
  // Resetting leaves the bound values (sqlite3_reset keeps bindings), so the next Execute reuses
  // them.
  sqlite3_reset(FStmt);
}

std::int64_t TSqliteQuery::LastInsertRowId() const {
  // Both this and RowsAffected read connection-wide counters, so another statement on the same
  // connection changes them. Without a handle they read 0.
  return FConnection && FConnection->Handle() ? sqlite3_last_insert_rowid(FConnection->Handle()) : 0;
}

int TSqliteQuery::RowsAffected() const {
  return FConnection && FConnection->Handle() ? sqlite3_changes(FConnection->Handle()) : 0;
}

void TSqliteQuery::Step() {
  int rc = sqlite3_step(FStmt);
  if (rc == SQLITE_ROW) {
    FEof = false;
  } else if (rc == SQLITE_DONE) {
    FEof = true;
  } else {
    std::string msg = sqlite3_errmsg(FConnection->Handle());
    const int code = sqlite3_extended_errcode(FConnection->Handle());
    // An error closes the cursor before throwing, so Next and value reads act as at end of data
    // afterwards.
    FEof = true;
    FActive = false;
    sqlite3_reset(FStmt);
    throw ESqliteError(msg, code);
  }
}

void TSqliteQuery::Open() {
  Prepare();
  // Restarts the statement in case an earlier run was left mid-way, then fetches the first row.
  // FEof is true at once for an empty result.
  sqlite3_reset(FStmt);
  FActive = true;
  Step();
}

void TSqliteQuery::Next() {
  if (!FActive || FEof) return;
  Step();
}

void TSqliteQuery::Close() {
  FActive = false;
  FEof = true;
  if (FStmt) sqlite3_reset(FStmt);
}

int TSqliteQuery::FindField(std::string_view name) const {
  for (size_t i = 0; i < FFields.size(); ++i)
    if (SameText(FFields[i].Name, name)) return static_cast<int>(i);
  return -1;
}

int TSqliteQuery::FieldIndexOrThrow(std::string_view name) const {
  int i = FindField(name);
  if (i < 0) throw EError("Field '" + std::string(name) + "' not found");
  return i;
}

std::string_view TSqliteQuery::ValueText(int i) const {
  // The view points into SQLite's memory and stays valid only until the next step or reset. SQL
  // NULL and reads outside a row both give an empty view.
  if (!FActive || FEof) return {};
  const unsigned char* t = sqlite3_column_text(FStmt, i);
  if (!t) return {};
  return {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(FStmt, i))};
}

bool TSqliteQuery::ValueIsNull(int i) const { return !FActive || FEof || sqlite3_column_type(FStmt, i) == SQLITE_NULL; }

std::string TSqliteQuery::AsString(std::string_view fieldName) const {
  return std::string(ValueText(FieldIndexOrThrow(fieldName)));
}

std::int64_t TSqliteQuery::AsInteger(std::string_view fieldName) const {
  int i = FieldIndexOrThrow(fieldName);
  // The name is checked even outside a row, so an unknown field throws rather than reading 0.
  if (!FActive || FEof) return 0;
  return sqlite3_column_int64(FStmt, i);
}

TSqliteParam* TSqliteQuery::FindParam(std::string_view name) {
  // Preparing first fills FParams, so lookups work before any value has been set.
  Prepare();
  for (auto& p : FParams)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

TSqliteParam& TSqliteQuery::ParamByName(std::string_view name) {
  TSqliteParam* p = FindParam(name);
  if (!p) throw EError("Parameter '" + std::string(name) + "' not found");
  return *p;
}
