#pragma once
// Adds the source and destination database kinds, their database object
// factories and convert-object factories, and the command-line job.
#include <memory>
#include <string>

#include "app/ConvertApp.h"

class TDBObjectFactory;
class TDBConvertObjectFactory;

class TDBConvertApp : public TConvertApp {
 public:
  // Throws "TDBConvertApp not create." when there is no such object.
  static TDBConvertApp* Instance();

  int ProcessCmdLine() override;
  std::string GetSystemInfo() override;
  void CreateObjects() override;
  void FreeObjects() override;
  TDBLogonOption* GetSourceLogonOption() override;
  TDBLogonOption* GetDestLogonOption() override;

  virtual void InitSourceDBType();
  virtual void InitDestDBType();
  virtual bool SharesConnection() { return false; }
  // Source kind + "To" + destination kind.
  virtual std::string ProductCode() const { return "JsonToSqlite"; }

  virtual std::shared_ptr<TDBObjectFactory> CreateDBObjectFactory(const std::string& kind);
  // Given the connection of dbFactory when there is one.
  virtual std::shared_ptr<TDBConvertObjectFactory> CreateDBConvertObjectFactory(const std::string& kind,
                                                                                TDBObjectFactory* dbFactory);
  virtual TDBLogonOption* LogonOptionOf(TDBObjectFactory* factory);
  // Server version of the factory's connection; "" when it is not open.
  virtual std::string ServerVersionOf(TDBObjectFactory* factory);

  // "DB Type: <kind>" CRLF "Version: <version>" while the connection is open, else "".
  std::string GetSourceDBInfo();
  std::string GetDestDBInfo();

  const std::string& SourceDBKind() const { return FSourceDBKind; }
  const std::string& DestDBKind() const { return FDestDBKind; }

  // Process-wide references (owned by the application object).
  static TDBObjectFactory* SourceDBObjectFactory();
  static TDBObjectFactory* DestDBObjectFactory();
  static TDBConvertObjectFactory* SourceConvertObjectFactory();
  static TDBConvertObjectFactory* DestConvertObjectFactory();

  // "My" -> "Mysql", "Ora" -> "Oracle", "PG" -> "Postgres", "Sql" -> "MsSql",
  // "Mdb" -> "Access" (exact); anything else unchanged.
  static std::string ExpandDBKind(const std::string& kind);

 protected:
  std::string FSourceDBKind;
  std::string FDestDBKind;
  std::shared_ptr<TDBObjectFactory> FSourceDBObjectFactory;
  std::shared_ptr<TDBObjectFactory> FDestDBObjectFactory;
  std::shared_ptr<TDBConvertObjectFactory> FSourceConvertObjectFactory;
  std::shared_ptr<TDBConvertObjectFactory> FDestConvertObjectFactory;

 private:
  std::string DBInfo(TDBObjectFactory* factory, const std::string& kind);
  void Publish();
};
