#pragma once
#include "sqlite/LogonOption.h"

class TSqliteConnection;

// Tunnel settings carried through the stores; an SQLite logon never opens
// a tunnel.
struct TSSHConnectionOption {
  std::string Host;
  int Port = 22;
  std::string User;
  std::string Password;
};

class TDBLogonOption : public TLogonOption {
 public:
  std::string UseUnicode = "False";  // "True" / "False"
  bool UseSSH = false;
  TSSHConnectionOption SSH;

  std::string GetRegistryKey() const override;
  std::string GetDBType() const override { return GetDBTypeName(); }
  std::string GetLogText() const override;
  void LoadFromRegistry(const std::string& name) override;
  void SaveToRegistry(const std::string& name) override;
  void LoadFromIni(const std::string& fileName, const std::string& section) override;
  void SaveToIni(const std::string& fileName, const std::string& section) override;

  virtual void ReadFromConnection(TSqliteConnection& connection) = 0;
  virtual void ApplyToConnection(TSqliteConnection& connection) = 0;
  virtual std::string GetDBTypeName() const = 0;
  virtual void ReadFromConnections(TSqliteConnection& connection) { ReadFromConnection(connection); }
  virtual void ApplyToConnections(TSqliteConnection& connection) { ApplyToConnection(connection); }
  virtual void PrepareConnection(TSqliteConnection& /*connection*/) {}
  virtual void AfterConnect(TSqliteConnection& /*connection*/) {}
  virtual std::string GetConnectionText(const TSqliteConnection& connection) const;
  // The database as the stores write it (for SQLite the file path).
  virtual std::string DatabaseText() const = 0;

 protected:
  // The kind's own keys: the database path for SQLite.
  virtual void SetDatabaseText(const std::string& value) = 0;
};
