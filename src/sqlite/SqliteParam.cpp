#include "sqlite/SqliteParam.h"

#include <sqlite3.h>

#include "infra/Exception.h"

TSqliteParam::TSqliteParam(sqlite3_stmt* stmt, int index, std::string name)
    : stmt_(stmt), index_(index), name_(std::move(name)) {}

void TSqliteParam::Check(int rc) const {
  if (rc != SQLITE_OK) throw EError(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
}

void TSqliteParam::Clear() {
  isNull_ = true;
  Check(sqlite3_bind_null(stmt_, index_));
}

void TSqliteParam::SetAsString(std::string_view text) {
  buffer_.assign(text.data(), text.size());
  BindBuffer();
}

void TSqliteParam::BindBuffer() {
  isNull_ = false;
  Check(sqlite3_bind_text(stmt_, index_, buffer_.data(), static_cast<int>(buffer_.size()),
                          SQLITE_STATIC));
}

void TSqliteParam::SetAsStaticText(std::string_view text) {
  isNull_ = false;
  // A zero-length text must not be bound from a null pointer (that is NULL).
  const char* p = text.data() ? text.data() : "";
  Check(sqlite3_bind_text(stmt_, index_, p, static_cast<int>(text.size()), SQLITE_STATIC));
}

void TSqliteParam::SetAsInteger(std::int64_t value) {
  isNull_ = false;
  Check(sqlite3_bind_int64(stmt_, index_, value));
}

void TSqliteParam::SetAsFloat(double value) {
  isNull_ = false;
  Check(sqlite3_bind_double(stmt_, index_, value));
}

void TSqliteParam::SetAsBoolean(bool value) {
  isNull_ = false;
  Check(sqlite3_bind_int(stmt_, index_, value ? 1 : 0));
}

void TSqliteParam::SetAsBlob(std::string_view bytes) {
  buffer_.assign(bytes.data(), bytes.size());
  isNull_ = false;
  Check(sqlite3_bind_blob(stmt_, index_, buffer_.data(), static_cast<int>(buffer_.size()),
                          SQLITE_STATIC));
}
