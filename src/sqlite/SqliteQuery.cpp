#include "sqlite/SqliteQuery.h"

#include <sqlite3.h>

#include <strings.h>

#include "infra/Exception.h"
#include "sqlite/SqliteFieldTypes.h"

namespace {
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

TSqliteQuery::TSqliteQuery(TSqliteConnection* connection) : connection_(connection) {}

TSqliteQuery::~TSqliteQuery() { Unprepare(); }

void TSqliteQuery::SetConnection(TSqliteConnection* connection) {
  if (connection == connection_) return;
  Unprepare();
  connection_ = connection;
}

void TSqliteQuery::SetSql(std::string sql) {
  if (sql == sql_) return;
  Unprepare();
  sql_ = std::move(sql);
}

void TSqliteQuery::Fail() const {
  if (!connection_ || !connection_->Handle()) throw EError("Connection is not opened");
  throw ESqliteError(sqlite3_errmsg(connection_->Handle()), sqlite3_extended_errcode(connection_->Handle()));
}

void TSqliteQuery::Prepare() {
  if (stmt_) return;
  if (!connection_ || !connection_->Connected()) throw EError("Connection is not opened");
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(connection_->Handle(), sql_.c_str(), static_cast<int>(sql_.size()),
                              &stmt_, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    Fail();
  }
  if (!stmt_) throw EError("Empty SQL statement");
  fields_.clear();
  int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    TSqliteField f;
    f.Name = sqlite3_column_name(stmt_, i);
    const char* decl = sqlite3_column_decltype(stmt_, i);
    f.DeclaredType = decl ? decl : "";
    f.DataType = FieldTypeOfDeclaredType(f.DeclaredType);
    fields_.push_back(std::move(f));
  }
  params_.clear();
  int pc = sqlite3_bind_parameter_count(stmt_);
  for (int i = 1; i <= pc; ++i) {
    const char* name = sqlite3_bind_parameter_name(stmt_, i);
    std::string s = name ? name + 1 : "";  // drop the ":" prefix
    params_.push_back(std::make_unique<TSqliteParam>(stmt_, i, std::move(s)));
  }
}

void TSqliteQuery::Unprepare() {
  active_ = false;
  eof_ = true;
  params_.clear();
  if (stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

void TSqliteQuery::Execute() {
  Prepare();
  // Runs always end with a reset; only an open result set needs one here.
  if (active_) sqlite3_reset(stmt_);
  active_ = false;
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(connection_->Handle());
    const int code = sqlite3_extended_errcode(connection_->Handle());
    sqlite3_reset(stmt_);
    throw ESqliteError(msg, code);
  }
  sqlite3_reset(stmt_);
}

std::int64_t TSqliteQuery::LastInsertRowId() const {
  return connection_ && connection_->Handle() ? sqlite3_last_insert_rowid(connection_->Handle()) : 0;
}

int TSqliteQuery::RowsAffected() const {
  return connection_ && connection_->Handle() ? sqlite3_changes(connection_->Handle()) : 0;
}

void TSqliteQuery::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    eof_ = false;
  } else if (rc == SQLITE_DONE) {
    eof_ = true;
  } else {
    std::string msg = sqlite3_errmsg(connection_->Handle());
    const int code = sqlite3_extended_errcode(connection_->Handle());
    eof_ = true;
    active_ = false;
    sqlite3_reset(stmt_);
    throw ESqliteError(msg, code);
  }
}

void TSqliteQuery::Open() {
  Prepare();
  sqlite3_reset(stmt_);
  active_ = true;
  Step();
}

void TSqliteQuery::Next() {
  if (!active_ || eof_) return;
  Step();
}

void TSqliteQuery::Close() {
  active_ = false;
  eof_ = true;
  if (stmt_) sqlite3_reset(stmt_);
}

int TSqliteQuery::FindField(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (SameText(fields_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

int TSqliteQuery::FieldIndexOrThrow(std::string_view name) const {
  int i = FindField(name);
  if (i < 0) throw EError("Field '" + std::string(name) + "' not found");
  return i;
}

std::string_view TSqliteQuery::ValueText(int i) const {
  if (!active_ || eof_) return {};
  const unsigned char* t = sqlite3_column_text(stmt_, i);
  if (!t) return {};
  return {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, i))};
}

bool TSqliteQuery::ValueIsNull(int i) const {
  return !active_ || eof_ || sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

std::string TSqliteQuery::AsString(std::string_view fieldName) const {
  return std::string(ValueText(FieldIndexOrThrow(fieldName)));
}

std::int64_t TSqliteQuery::AsInteger(std::string_view fieldName) const {
  int i = FieldIndexOrThrow(fieldName);
  if (!active_ || eof_) return 0;
  return sqlite3_column_int64(stmt_, i);
}

TSqliteParam* TSqliteQuery::FindParam(std::string_view name) {
  Prepare();
  for (auto& p : params_)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

TSqliteParam& TSqliteQuery::ParamByName(std::string_view name) {
  TSqliteParam* p = FindParam(name);
  if (!p) throw EError("Parameter '" + std::string(name) + "' not found");
  return *p;
}
