#pragma once
// Everything that depends on the database kind, for one kind ("Sqlite").
#include <memory>
#include <string>

#include "sqlite/DBLogon.h"

class TDBDictionary;
class TDBHelper;
class TDBLogonOption;
class TSqliteConnection;
class TTableCreator;
class TUniSqlExecutor;

class TDBObjectFactory {
 public:
  explicit TDBObjectFactory(const std::string& kind);
  virtual ~TDBObjectFactory();

  virtual std::string GetDBType() const { return kind_; }
  virtual TDBDictionary* GetDictionary() const { return dictionary_.get(); }
  virtual TDBLogon* GetLogon() const { return logon_.get(); }
  // The window's logon form for this factory's logon; not owned.
  void SetLogonForm(TLogonForm* form);
  virtual TUniSqlExecutor* GetSqlExecutor() const { return executor_.get(); }
  TSqliteConnection* GetConnection() const { return logon_->Connection(); }

  // Creators by kind, found by qualified class name.
  static std::unique_ptr<TSqliteConnection> NewConnection(const std::string& kind);
  static std::unique_ptr<TDBHelper> CreateDBHelper(const std::string& kind);
  static std::unique_ptr<TDBDictionary> CreateDictionary(const std::string& kind,
                                                         TSqliteConnection* connection);
  static std::unique_ptr<TDBLogonOption> CreateLogonOption(const std::string& kind);
  static std::unique_ptr<TTableCreator> CreateTableCreator(const std::string& kind);
  // Provider name of a kind: "MsSql" -> "SQL Server", "Sqlite" -> "SQLite", ...
  static std::string ProviderName(const std::string& kind);

 private:
  std::string kind_;
  std::unique_ptr<TDBLogon> logon_;
  std::unique_ptr<TDBDictionary> dictionary_;
  std::unique_ptr<TUniSqlExecutor> executor_;
};
