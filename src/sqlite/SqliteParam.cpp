#include "sqlite/SqliteParam.h"

#include <sqlite3.h>

#include "infra/Exception.h"

TSqliteParam::TSqliteParam(sqlite3_stmt* stmt, int index, std::string name)
    : FStmt(stmt), FIndex(index), FName(std::move(name)) {}

void TSqliteParam::Check(int rc) const {
  if (rc != SQLITE_OK) throw EError(sqlite3_errmsg(sqlite3_db_handle(FStmt)));
}

void TSqliteParam::Clear() {
  FIsNull = true;
  Check(sqlite3_bind_null(FStmt, FIndex));
}

void TSqliteParam::SetAsString(std::string_view text) {
  FBuffer.assign(text.data(), text.size());
  BindBuffer();
}

void TSqliteParam::BindBuffer() {
  FIsNull = false;
  Check(sqlite3_bind_text(FStmt, FIndex, FBuffer.data(), static_cast<int>(FBuffer.size()), SQLITE_STATIC));
}

void TSqliteParam::SetAsStaticText(std::string_view text) {
  FIsNull = false;
  // A zero-length text must not be bound from a null pointer (that is NULL).
  const char* p = text.data() ? text.data() : "";
  Check(sqlite3_bind_text(FStmt, FIndex, p, static_cast<int>(text.size()), SQLITE_STATIC));
}

void TSqliteParam::SetAsInteger(std::int64_t value) {
  FIsNull = false;
  Check(sqlite3_bind_int64(FStmt, FIndex, value));
}

void TSqliteParam::SetAsFloat(double value) {
  FIsNull = false;
  Check(sqlite3_bind_double(FStmt, FIndex, value));
}

void TSqliteParam::SetAsBoolean(bool value) {
  FIsNull = false;
  Check(sqlite3_bind_int(FStmt, FIndex, value ? 1 : 0));
}

void TSqliteParam::SetAsBlob(std::string_view bytes) {
  FBuffer.assign(bytes.data(), bytes.size());
  FIsNull = false;
  Check(sqlite3_bind_blob(FStmt, FIndex, FBuffer.data(), static_cast<int>(FBuffer.size()), SQLITE_STATIC));
}
