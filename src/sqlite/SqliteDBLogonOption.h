/*
 * Holds the SQLite logon settings, adding the database file path to the base option set and
 * handing that path to the base class as its database text.
 */
#pragma once
#include "sqlite/DBLogonOption.h"

class TSqliteDBLogonOption : public TDBLogonOption {
 public:
  std::string Database;  // the database file path

  bool Validate() override;
  void ReadFromConnection(TSqliteConnection& connection) override;
  void ApplyToConnection(TSqliteConnection& connection) override;
  std::string GetDBTypeName() const override { return "Sqlite"; }
  void PrepareConnection(TSqliteConnection& connection) override;
  void LoadFromCmdLine(const TNameValueList& params) override;
  std::string GetCmdLineText() const override;

 protected:
  // The base class reads and writes the path through these two overrides.
  std::string DatabaseText() const override { return Database; }
  void SetDatabaseText(const std::string& value) override { Database = value; }
};
