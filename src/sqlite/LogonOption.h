#pragma once
// What is needed to log on to a database, persisted in the per-user
// registry store, in a session-file section and on the command line.
#include <string>

#include "engine/NameValueList.h"
#include "infra/Object.h"

class TLogonOption : public TObject {
 public:
  std::string Password;
  bool SavePassword = false;
  bool PasswordEncrypted = false;
  std::string Message;  // set by Validate

  virtual std::string GetRegistryKey() const = 0;
  virtual bool Validate() = 0;
  virtual void LoadFromRegistry(const std::string& name);
  virtual void SaveToRegistry(const std::string& name);
  virtual void LoadFromIni(const std::string& fileName, const std::string& section);
  virtual void SaveToIni(const std::string& fileName, const std::string& section);
  virtual std::string GetDBType() const = 0;
  // name=value pairs of the command line.
  virtual void LoadFromCmdLine(const TNameValueList& params) = 0;
  virtual std::string GetCmdLineText() const = 0;
  virtual std::string GetLogText() const { return {}; }

  // The store key of one connection name: every backslash written "//".
  std::string GetRegistryItemKey(const std::string& name) const;
  // Names of the stored connections, most useful first as the store lists them.
  std::vector<std::string> GetRecentNames() const;
  std::string GetLastName() const;
  void SetLastName(const std::string& name) const;
};
