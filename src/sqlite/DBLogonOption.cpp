/*
 * Saves and loads the logon option in the registry and in an ini section. Each store writes
 * PasswordEncrypted as "1" and encrypts a non-empty password with TPasswordCipher, so a later
 * load, seeing the flag, decrypts it. A password stored without the flag is taken as it is. The
 * database value goes through the kind's DatabaseText and SetDatabaseText. The registry location
 * comes from the type name that GetDBTypeName returns.
 */
#include "sqlite/DBLogonOption.h"

#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/MyIniFile.h"
#include "infra/Registry.h"
#include "infra/StrUtil.h"
#include "sqlite/PasswordCipher.h"
#include "sqlite/SqliteConnection.h"

namespace {
const char* BoolText(bool b) { return b ? "1" : "0"; }

// Trimmed and case-insensitive: "true" gives true, while "false" or empty gives false. Anything
// else is parsed as an integer and is true when non-zero, so " 2 " gives true and "yes" gives
// false because stoi throws. exists reports only whether the value was read.
bool ReadRegBool(const std::string& key, const std::string& name, bool& exists) {
  std::string v;
  exists = ReadRegValue(key, name, v);
  std::string_view t = Trim(v);
  if (SameText(t, "true")) return true;
  if (t.empty() || SameText(t, "false")) return false;
  try {
    return std::stoi(std::string(t)) != 0;
  } catch (...) {
    return false;
  }
}
}  // namespace

// Two type names are rewritten before "List" is appended, so "PostgreSQL" ends in "PostgresList"
// and "SQL Server" ends in "SqlServerList".
std::string TDBLogonOption::GetRegistryKey() const {
  std::string type = GetDBTypeName();
  if (type == "PostgreSQL") type = "Postgres";
  if (type == "SQL Server") type = "SqlServer";
  return "Software\\Orvanto\\" + type + "List";
}

std::string TDBLogonOption::GetLogText() const {
  return "DBType: " + GetDBTypeName() + ", UseSSH: " + (UseSSH ? "True" : "False") + ", UseUnicode: " + UseUnicode;
}

std::string TDBLogonOption::GetConnectionText(const TSqliteConnection& connection) const {
  // Server kinds add user@server:port: before it; a file database has
  // only the path.
  std::string text = connection.Database();
  // One trailing colon is dropped, so "x:" becomes "x" and "C:\a.db" is unchanged.
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

void TDBLogonOption::SaveToRegistry(const std::string& name) {
  std::string key = GetRegistryItemKey(name);
  WriteRegString(key, "Save Password", BoolText(SavePassword));
  WriteRegString(key, "PasswordEncrypted", BoolText(true));
  // The password is written only when SavePassword is set; otherwise the value is emptied.
  WriteRegString(key, "Password", SavePassword && !Password.empty() ? TPasswordCipher::Encrypt(Password) : "");
  // Any text other than "true", ignoring case and blanks, is written as "0".
  WriteRegString(key, "UseUnicode", BoolText(SameText(Trim(UseUnicode), "true")));
  WriteRegString(key, "UseSSH", BoolText(UseSSH));
  WriteRegString(key, "Database", DatabaseText());
}

void TDBLogonOption::LoadFromRegistry(const std::string& name) {
  std::string key = GetRegistryItemKey(name);
  bool exists = false;
  // exists is overwritten by every ReadRegBool, so only the check right after the UseUnicode read
  // sees that value's presence.
  SavePassword = ReadRegBool(key, "Save Password", exists);
  PasswordEncrypted = ReadRegBool(key, "PasswordEncrypted", exists);
  bool unicode = ReadRegBool(key, "UseUnicode", exists);
  UseUnicode = exists ? (unicode ? "True" : "False") : "0";
  UseSSH = ReadRegBool(key, "UseSSH", exists);
  std::string password;
  ReadRegValue(key, "Password", password);
  Password = PasswordEncrypted && !password.empty() ? TPasswordCipher::Decrypt(password) : password;
  std::string database;
  ReadRegValue(key, "Database", database);
  SetDatabaseText(database);
}

void TDBLogonOption::SaveToIni(const std::string& fileName, const std::string& section) {
  TIniFile ini(fileName);
  // The password is encrypted here whenever it is not empty, whatever SavePassword says.
  ini.WriteSectionValues(section, {{"SavePassword", BoolText(SavePassword)},
                                   {"PasswordEncrypted", BoolText(true)},
                                   {"Password", Password.empty() ? "" : TPasswordCipher::Encrypt(Password)},
                                   {"UseUnicode", UseUnicode},
                                   {"UseSSH", BoolText(UseSSH)},
                                   {"DBType", GetDBTypeName()},
                                   {"Database", DatabaseText()}});
}

void TDBLogonOption::LoadFromIni(const std::string& fileName, const std::string& section) {
  TMyIniFile ini(fileName);
  SavePassword = ReadCheckedBool(ini, section, "SavePassword", false);
  PasswordEncrypted = ReadCheckedBool(ini, section, "PasswordEncrypted", false);
  std::string password = ini.ReadString(section, "Password", "");
  Password = PasswordEncrypted && !password.empty() ? TPasswordCipher::Decrypt(password) : password;
  UseUnicode = ReadCheckedChoice(ini, section, "UseUnicode", "False", {"True", "False"}, true);
  UseSSH = ReadCheckedBool(ini, section, "UseSSH", false);
  SetDatabaseText(ini.ReadString(section, "Database", ""));
}
