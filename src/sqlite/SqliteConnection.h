#pragma once
// One connection to one SQLite database file. Options are the text options
// callers set by name ("UseUnicode", "ForceCreateDatabase", ...); only
// "ForceCreateDatabase" changes how the file is opened.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "infra/Exception.h"

struct sqlite3;

// An engine failure with its extended result code.
class ESqliteError : public EError {
 public:
  ESqliteError(const std::string& message, int code) : EError(message), Code(code) {}
  int Code;
  // A failure of the database itself (full, unwritable, locked past the
  // busy timeout, corrupt, out of memory) rather than of the row at hand.
  bool IsDatabaseLevel() const;
};

// The extended result code of an engine failure; 0 for any other error.
int SqliteCodeOf(const std::exception& e);
// Raises text as the kind e is: an engine failure keeps its code.
[[noreturn]] void RethrowSqliteWith(const std::exception& e, const std::string& text);

class TSqliteConnection {
 public:
  TSqliteConnection();
  ~TSqliteConnection();
  TSqliteConnection(const TSqliteConnection&) = delete;
  TSqliteConnection& operator=(const TSqliteConnection&) = delete;

  const std::string& ProviderName() const { return FProviderName; }
  void SetProviderName(std::string name) { FProviderName = std::move(name); }
  const std::string& Database() const { return FDatabase; }
  void SetDatabase(std::string path);
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string password) { FPassword = std::move(password); }
  // Option names compare without regard to case; a missing option reads empty.
  std::string Option(std::string_view name) const;
  void SetOption(std::string_view name, std::string value);

  // Raises EError with the engine's message when the file cannot be opened
  // or is not a readable database (an encrypted file ends here too).
  void Connect();
  void Close();
  bool Connected() const { return FDb != nullptr; }
  sqlite3* Handle() const { return FDb; }

  void StartTransaction();
  void Commit();
  void Rollback();
  // SQLite has one transaction per connection; the engine's own state is
  // asked so that a transaction it ended by itself is not counted.
  int TransactionCount() const { return InTransaction() ? 1 : 0; }
  bool InTransaction() const;

  // Runs one statement without a result; raises the engine's message.
  void ExecSql(const std::string& sql);
  std::string LastErrorMessage() const;

  // The connection is opened without SQLite's own locking, so work that runs
  // off the calling thread (the SQL editor) holds this while it uses it.
  std::recursive_mutex& Guard() const { return FGuard; }

 private:
  void EnsureConnected() const;
  sqlite3* FDb = nullptr;
  std::string FProviderName = "SQLite";
  std::string FDatabase;
  std::string FPassword;
  std::map<std::string, std::string> FOptions;  // key: lower-case name
  mutable std::recursive_mutex FGuard;
};
