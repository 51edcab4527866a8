/*
 * Builds the kind-specific objects. The constructor makes the logon, which owns the connection,
 * and then binds a dictionary and an SQL executor to that connection. The static creators build
 * the other kind objects from a class name composed by KindClassName and created through
 * TRttiUtil.
 */
#include "sqlite/DBObjectFactory.h"

#include "infra/RttiUtil.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBHelper.h"
#include "sqlite/DBLogonOption.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/TableCreator.h"
#include "sqlite/UniSqlExecutor.h"

TDBObjectFactory::TDBObjectFactory(const std::string& kind) : FKind(kind) {
  FLogon = std::make_unique<TDBLogon>(kind);
  FDictionary = CreateDictionary(kind, FLogon->Connection());
  FExecutor = std::make_unique<TUniSqlExecutor>(FLogon->Connection());
}

// The executor and the dictionary hold the logon's connection pointer, so they are released before
// the logon that owns the connection.
TDBObjectFactory::~TDBObjectFactory() {
  FExecutor.reset();
  FDictionary.reset();
  FLogon.reset();
}

// Kinds without a mapping return their normalized name unchanged.
std::string TDBObjectFactory::ProviderName(const std::string& kind) {
  std::string k = NormalizeDBKind(kind);
  if (k == "MsSql") return "SQL Server";
  if (k == "Mysql") return "MySQL";
  if (k == "Postgres") return "PostgreSQL";
  if (k == "Sqlite") return "SQLite";
  return k;
}

// Only the provider name is set; the connection is neither configured further nor opened.
std::unique_ptr<TSqliteConnection> TDBObjectFactory::NewConnection(const std::string& kind) {
  auto c = std::make_unique<TSqliteConnection>();
  c->SetProviderName(ProviderName(kind));
  return c;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const std::string& kind) {
  return TRttiUtil::Create<TDBHelper>(KindClassName(kind, "DBHelper"));
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDictionary(const std::string& kind,
                                                                  TSqliteConnection* connection) {
  auto d = TRttiUtil::Create<TDBDictionary>(KindClassName(kind, "DBDictionary"));
  d->SetConnection(connection);
  return d;
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateLogonOption(const std::string& kind) {
  return TRttiUtil::Create<TDBLogonOption>(KindClassName(kind, "DBLogonOption"));
}

std::unique_ptr<TTableCreator> TDBObjectFactory::CreateTableCreator(const std::string& kind) {
  return TRttiUtil::Create<TTableCreator>(KindClassName(kind, "TableCreator"));
}

void TDBObjectFactory::SetLogonForm(TLogonForm* form) { FLogon->SetForm(form); }
