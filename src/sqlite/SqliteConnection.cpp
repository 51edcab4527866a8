#include "sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "infra/Exception.h"
#include "infra/Settings.h"

namespace {
std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

// SQLite counts every allocation under a global lock unless told not to
// before its first use; nothing here reads those counts, and an import
// allocates per row. Too late (SQLite already in use) changes nothing.
void ConfigureSqliteOnce() {
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
}

std::string JournalMode(sqlite3* db) {
  std::string mode;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(stmt, 0)) mode = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(stmt);
  return mode;
}
}  // namespace

int SqliteCodeOf(const std::exception& e) {
  const auto* db = dynamic_cast<const ESqliteError*>(&e);
  return db ? db->Code : 0;
}

void RethrowSqliteWith(const std::exception& e, const std::string& text) {
  if (const auto* db = dynamic_cast<const ESqliteError*>(&e)) throw ESqliteError(text, db->Code);
  throw EError(text);
}

bool ESqliteError::IsDatabaseLevel() const {
  switch (Code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

TSqliteConnection::TSqliteConnection() = default;

TSqliteConnection::~TSqliteConnection() { Close(); }

void TSqliteConnection::SetDatabase(std::string path) {
  if (path != FDatabase) Close();
  FDatabase = std::move(path);
}

std::string TSqliteConnection::Option(std::string_view name) const {
  auto it = FOptions.find(Lower(name));
  return it == FOptions.end() ? std::string() : it->second;
}

void TSqliteConnection::SetOption(std::string_view name, std::string value) {
  FOptions[Lower(name)] = std::move(value);
}

void TSqliteConnection::Connect() {
  if (FDb) return;
  ConfigureSqliteOnce();
  // A connection is used by one thread at a time (the program's main
  // thread), so SQLite's per-call locking of the handle is not needed.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (Lower(Option("ForceCreateDatabase")) == "true") flags |= SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(FDatabase.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw EError(msg);
  }
  // One wait for another connection's lock, then a clear failure; set before
  // the first statement, which may already meet a lock.
  sqlite3_busy_timeout(db, TSettings::BusyTimeout());
  // Opening is lazy in SQLite: read the catalogue once so that a file that
  // is not a database (or is encrypted) fails here, not at the first insert.
  rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw EError(msg);
  }
  // Imports commit every 1000 rows; truncating the rollback journal instead
  // of deleting it spares the file system a create and a delete per commit
  // and is just as safe. Only this connection's default mode changes: a
  // database in WAL (a setting stored in the file) keeps it.
  if (JournalMode(db) == "delete") sqlite3_exec(db, "PRAGMA journal_mode=TRUNCATE", nullptr, nullptr, nullptr);
  FDb = db;
}

void TSqliteConnection::Close() {
  // Ends a statement that runs off the calling thread (see Guard), then
  // waits for that work to let go of the connection.
  if (sqlite3* running = FDb) sqlite3_interrupt(running);
  std::lock_guard lock(FGuard);
  if (!FDb) return;
  // Finalizing statements is their owners' job; close_v2 defers until then.
  sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void TSqliteConnection::EnsureConnected() const {
  if (!FDb) throw EError("Connection is not opened");
}

void TSqliteConnection::ExecSql(const std::string& sql) {
  EnsureConnected();
  char* err = nullptr;
  if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(FDb);
    sqlite3_free(err);
    throw ESqliteError(msg, sqlite3_extended_errcode(FDb));
  }
}

void TSqliteConnection::StartTransaction() { ExecSql("BEGIN"); }

void TSqliteConnection::Commit() { ExecSql("COMMIT"); }

void TSqliteConnection::Rollback() {
  EnsureConnected();
  // An error may already have rolled the transaction back inside SQLite.
  if (!InTransaction()) return;
  ExecSql("ROLLBACK");
}

bool TSqliteConnection::InTransaction() const { return FDb && !sqlite3_get_autocommit(FDb); }

std::string TSqliteConnection::LastErrorMessage() const { return FDb ? sqlite3_errmsg(FDb) : std::string(); }
