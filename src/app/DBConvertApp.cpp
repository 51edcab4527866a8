/*
 * Derives the source and destination database kinds from the product code and builds a database
 * object factory and a convert-object factory for each side. It publishes them as process-wide
 * references: the source side in this file's globals, the destination side through DBFactories.
 * CreateObjects builds and publishes them, FreeObjects unpublishes and frees them, and
 * ProcessCmdLine hands all four to the command-line job.
 */
#include "app/DBConvertApp.h"

#include <sqlite3.h>

#include <memory>

#include "app/DBConvertCmdLineProcessor.h"
#include "app/SignalStop.h"
#include "infra/Exception.h"
#include "infra/StreamLogAppender.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/DBFactories.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/SqliteConnection.h"

// The destination's factories are kept in one place, DBFactories, which the
// classes created by name read too.
namespace {
// Read through the static accessors; null until Publish runs, and null again after FreeObjects.
TDBObjectFactory* gSourceDBObjectFactory = nullptr;
TDBConvertObjectFactory* gSourceConvertObjectFactory = nullptr;
}  // namespace

TDBConvertApp* TDBConvertApp::Instance() {
  auto* app = TApp::HasInstance() ? dynamic_cast<TDBConvertApp*>(TApp::Instance()) : nullptr;
  if (!app) throw EError("TDBConvertApp not create.");
  return app;
}

TDBObjectFactory* TDBConvertApp::SourceDBObjectFactory() { return gSourceDBObjectFactory; }
TDBObjectFactory* TDBConvertApp::DestDBObjectFactory() { return GetDestDBObjectFactory(); }
TDBConvertObjectFactory* TDBConvertApp::SourceConvertObjectFactory() { return gSourceConvertObjectFactory; }
TDBConvertObjectFactory* TDBConvertApp::DestConvertObjectFactory() { return GetDestConvertObjectFactory(); }

// Only an exact, case-sensitive match expands: "PG" gives "Postgres", while "pg" or "PGsql" come
// back unchanged.
std::string TDBConvertApp::ExpandDBKind(const std::string& kind) {
  static const std::pair<const char*, const char*> kAbbreviations[] = {
      {"My", "Mysql"}, {"Ora", "Oracle"}, {"PG", "Postgres"}, {"Sql", "MsSql"}, {"Mdb", "Access"}};
  for (const auto& [abbr, full] : kAbbreviations)
    if (kind == abbr) return full;
  return kind;
}

void TDBConvertApp::InitSourceDBType() {
  const std::string code = ProductCode();
  // Everything before the first "To" is the source kind, so "PGToMy" gives "Postgres"; a code
  // without "To" is all source.
  const auto pos = code.find("To");
  FSourceDBKind = ExpandDBKind(pos == std::string::npos ? code : code.substr(0, pos));
}

void TDBConvertApp::InitDestDBType() {
  const std::string code = ProductCode();
  const auto pos = code.find("To");
  // The two characters of "To" are skipped. "PGToMy" gives "Mysql", the default "JsonToSqlite"
  // gives "Sqlite", and a code without "To" leaves the destination kind empty.
  FDestDBKind = ExpandDBKind(pos == std::string::npos ? std::string() : code.substr(pos + 2));
}

std::shared_ptr<TDBObjectFactory> TDBConvertApp::CreateDBObjectFactory(const std::string& kind) {
  return std::make_shared<TDBObjectFactory>(kind);
}

std::shared_ptr<TDBConvertObjectFactory> TDBConvertApp::CreateDBConvertObjectFactory(const std::string& /*kind*/,
                                                                                     TDBObjectFactory* dbFactory) {
  auto factory = std::make_shared<TDBConvertObjectFactory>();
  // Without a database factory the convert-object factory is still made, only with no connection.
  if (dbFactory) factory->SetConnection(dbFactory->GetConnection());
  return factory;
}

TDBLogonOption* TDBConvertApp::LogonOptionOf(TDBObjectFactory* factory) {
  return factory && factory->GetLogon() ? factory->GetLogon()->Option() : nullptr;
}

std::string TDBConvertApp::ServerVersionOf(TDBObjectFactory* factory) {
  TSqliteConnection* connection = factory ? factory->GetConnection() : nullptr;
  // Reports the linked SQLite library's version rather than asking the connection, and only while
  // the connection is open.
  return connection && connection->Connected() ? sqlite3_libversion() : std::string();
}

void TDBConvertApp::CreateObjects() {
  InitSourceDBType();
  InitDestDBType();
  // An empty kind makes no database factory; the convert-object factories below are still made,
  // with a null database factory.
  if (!FSourceDBKind.empty()) FSourceDBObjectFactory = CreateDBObjectFactory(FSourceDBKind);
  // When SharesConnection is true both sides hold the one source factory, which is null when the
  // source kind is empty.
  if (SharesConnection())
    FDestDBObjectFactory = FSourceDBObjectFactory;
  else if (!FDestDBKind.empty())
    FDestDBObjectFactory = CreateDBObjectFactory(FDestDBKind);
  FSourceConvertObjectFactory = CreateDBConvertObjectFactory(FSourceDBKind, FSourceDBObjectFactory.get());
  FDestConvertObjectFactory = CreateDBConvertObjectFactory(FDestDBKind, FDestDBObjectFactory.get());
  // Publishing last means the process-wide references never show a half-built set.
  Publish();
}

void TDBConvertApp::Publish() {
  gSourceDBObjectFactory = FSourceDBObjectFactory.get();
  gSourceConvertObjectFactory = FSourceConvertObjectFactory.get();
  SetDestDBObjectFactory(FDestDBObjectFactory.get());
  SetDestConvertObjectFactory(FDestConvertObjectFactory.get());
}

void TDBConvertApp::FreeObjects() {
  // Moving the members out first lets Publish below clear all four process-wide references while
  // the objects are still alive.
  auto sourceConvert = std::move(FSourceConvertObjectFactory);
  auto destConvert = std::move(FDestConvertObjectFactory);
  auto destDB = std::move(FDestDBObjectFactory);
  auto sourceDB = std::move(FSourceDBObjectFactory);
  Publish();  // nobody reaches them any more
  // Convert-object factories use the connections, so they go first; a
  // shared destination factory is freed once.
  sourceConvert.reset();
  destConvert.reset();
  destDB.reset();
  sourceDB.reset();
}

TDBLogonOption* TDBConvertApp::GetSourceLogonOption() {
  return FSourceDBObjectFactory ? LogonOptionOf(FSourceDBObjectFactory.get()) : nullptr;
}

TDBLogonOption* TDBConvertApp::GetDestLogonOption() {
  return FDestDBObjectFactory ? LogonOptionOf(FDestDBObjectFactory.get()) : nullptr;
}

std::string TDBConvertApp::DBInfo(TDBObjectFactory* factory, const std::string& kind) {
  if (!factory) return {};
  const std::string version = ServerVersionOf(factory);
  if (version.empty()) return {};
  // For kind "Sqlite" with an open connection this gives two CRLF-separated lines; a closed
  // connection gives "" even though the factory exists.
  return "DB Type: " + kind + "\r\n" + "Version: " + version;
}

std::string TDBConvertApp::GetSourceDBInfo() { return DBInfo(FSourceDBObjectFactory.get(), FSourceDBKind); }
std::string TDBConvertApp::GetDestDBInfo() { return DBInfo(FDestDBObjectFactory.get(), FDestDBKind); }

std::string TDBConvertApp::GetSystemInfo() {
  // Each side adds a CRLF-prefixed version line only when its factory exists and its connection is
  // open.
  std::string info = TConvertApp::GetSystemInfo();
  if (FSourceDBObjectFactory) {
    const std::string v = ServerVersionOf(FSourceDBObjectFactory.get());
    if (!v.empty()) info += "\r\nSource DB Version: " + v;
  }
  if (FDestDBObjectFactory) {
    const std::string v = ServerVersionOf(FDestDBObjectFactory.get());
    if (!v.empty()) info += "\r\nDest DB Version: " + v;
  }
  return info;
}

int TDBConvertApp::ProcessCmdLine() {
  // Both live on the stack for the whole Execute call; the processor only borrows the error output
  // and the factories.
  TStreamLogAppender errorOutput(stderr);
  TSignalStop signals;
  TDBConvertCmdLineProcessor processor;
  processor.SetErrorOutput(&errorOutput);
  processor.SetSessionObjectFactory(SessionObjectFactory());
  processor.SetSourceDBObjectFactory(FSourceDBObjectFactory.get());
  processor.SetDestDBObjectFactory(FDestDBObjectFactory.get());
  processor.SetSourceConvertObjectFactory(FSourceConvertObjectFactory.get());
  processor.SetDestConvertObjectFactory(FDestConvertObjectFactory.get());
  processor.Execute(Arguments());
  // Returns the processor's exit status rather than Execute's boolean.
  return processor.ExitStatus();
}
