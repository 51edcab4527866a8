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

  virtual std::string GetDBType() const { return FKind; }
  virtual TDBDictionary* GetDictionary() const { return FDictionary.get(); }
  virtual TDBLogon* GetLogon() const { return FLogon.get(); }
  // The window's logon form for this factory's logon; not owned.
  void SetLogonForm(TLogonForm* form);
  virtual TUniSqlExecutor* GetSqlExecutor() const { return FExecutor.get(); }
  TSqliteConnection* GetConnection() const { return FLogon->Connection(); }

  // Creators by kind, found by qualified class name.
  static std::unique_ptr<TSqliteConnection> NewConnection(const std::string& kind);
  static std::unique_ptr<TDBHelper> CreateDBHelper(const std::string& kind);
  static std::unique_ptr<TDBDictionary> CreateDictionary(const std::string& kind, TSqliteConnection* connection);
  static std::unique_ptr<TDBLogonOption> CreateLogonOption(const std::string& kind);
  static std::unique_ptr<TTableCreator> CreateTableCreator(const std::string& kind);
  // Provider name of a kind: "MsSql" -> "SQL Server", "Sqlite" -> "SQLite", ...
  static std::string ProviderName(const std::string& kind);

 private:
  std::string FKind;
  std::unique_ptr<TDBLogon> FLogon;
  std::unique_ptr<TDBDictionary> FDictionary;
  std::unique_ptr<TUniSqlExecutor> FExecutor;
};
