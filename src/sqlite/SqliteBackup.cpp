#include "sqlite/SqliteBackup.h"

#include <sqlite3.h>

#include "infra/Exception.h"
#include "infra/Settings.h"

namespace {
struct TDbCloser {
  sqlite3* Db = nullptr;
  ~TDbCloser() { sqlite3_close_v2(Db); }
};

std::string ErrorOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }
}  // namespace

void TSqliteBackup::CopyFile(const std::string& source, const std::string& target) {
  const std::string failure = "Cannot copy \"" + source + "\": ";
  // Read-write, so that a hot journal can be rolled back as any writer would.
  TDbCloser from;
  int rc = sqlite3_open_v2(source.c_str(), &from.Db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) throw EError(failure + ErrorOf(from.Db, rc));
  sqlite3_busy_timeout(from.Db, TSettings::BusyTimeout());
  TDbCloser to;
  rc = sqlite3_open_v2(target.c_str(), &to.Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) throw EError("Cannot create \"" + target + "\": " + ErrorOf(to.Db, rc));
  sqlite3_backup* backup = sqlite3_backup_init(to.Db, "main", from.Db, "main");
  if (!backup) throw EError(failure + sqlite3_errmsg(to.Db));
  // One step copies everything under one read lock; another writer's lock
  // is waited for as long as any statement waits (the busy timeout).
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw EError(failure + sqlite3_errstr(rc));
}
