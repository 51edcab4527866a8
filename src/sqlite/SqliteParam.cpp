/*
 * Binds values to one parameter of a prepared statement, and also to a mirror statement's
 * parameter once SetMirror has set one. Every setter records whether the value is null and goes
 * through Bind. Text and blobs are bound with SQLITE_STATIC from FBuffer, so the parameter object
 * must outlive the run, and FBuffer must not change until then.
 */
#include "sqlite/SqliteParam.h"

#include <sqlite3.h>

#include "infra/Exception.h"

TSqliteParam::TSqliteParam(sqlite3_stmt* stmt, int index, std::string name)
    : FStmt(stmt), FIndex(index), FName(std::move(name)) {}

template <class TBind>
void TSqliteParam::Bind(TBind bind) {
  // Binds to the main statement first and throws with that statement's database message. The
  // mirror is bound only afterwards, so a failed main bind leaves the mirror unchanged.
  if (bind(FStmt, FIndex) != SQLITE_OK) throw EError(sqlite3_errmsg(sqlite3_db_handle(FStmt)));
  if (FMirror && bind(FMirror, FMirrorIndex) != SQLITE_OK) throw EError(sqlite3_errmsg(sqlite3_db_handle(FMirror)));
}

void TSqliteParam::Clear() {
  FIsNull = true;
  Bind([](sqlite3_stmt* s, int i) { return sqlite3_bind_null(s, i); });
}

void TSqliteParam::SetAsString(std::string_view text) {
  // The copy lives in FBuffer because SQLITE_STATIC makes SQLite read the bytes at step time. An
  // empty text still binds as an empty string, not as NULL.
  FBuffer.assign(text.data(), text.size());
  BindBuffer();
}

void TSqliteParam::BindBuffer() {
  FIsNull = false;
  Bind([this](sqlite3_stmt* s, int i) {
    return sqlite3_bind_text(s, i, FBuffer.data(), static_cast<int>(FBuffer.size()), SQLITE_STATIC);
  });
}

// The caller's bytes are bound directly without a copy, hence the lifetime rule in the header.
void TSqliteParam::SetAsStaticText(std::string_view text) {
  FIsNull = false;
  // A zero-length text must not be bound from a null pointer (that is NULL).
  const char* p = text.data() ? text.data() : "";
  Bind(
      [&](sqlite3_stmt* s, int i) { return sqlite3_bind_text(s, i, p, static_cast<int>(text.size()), SQLITE_STATIC); });
}

void TSqliteParam::SetAsInteger(std::int64_t value) {
  FIsNull = false;
  Bind([value](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, value); });
}

void TSqliteParam::SetAsFloat(double value) {
  FIsNull = false;
  Bind([value](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, value); });
}

void TSqliteParam::SetAsBoolean(bool value) {
  FIsNull = false;
  // Booleans are stored as integer 1 or 0.
  Bind([value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, value ? 1 : 0); });
}

void TSqliteParam::SetAsBlob(std::string_view bytes) {
  FBuffer.assign(bytes.data(), bytes.size());
  FIsNull = false;
  Bind([this](sqlite3_stmt* s, int i) {
    return sqlite3_bind_blob(s, i, FBuffer.data(), static_cast<int>(FBuffer.size()), SQLITE_STATIC);
  });
}
