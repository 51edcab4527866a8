#include "sqlite/SqliteDBLogonOption.h"

#include <filesystem>

#include "infra/StrUtil.h"
#include "sqlite/SqliteConnection.h"

bool TSqliteDBLogonOption::Validate() {
  if (Database.empty()) {
    Message = "Please choose Sqlite file.";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(Database, ec)) {
    Message = "File " + Database + " not exists.";
    return false;
  }
  return true;
}

void TSqliteDBLogonOption::ReadFromConnection(TSqliteConnection& connection) {
  Database = connection.Database();
  Password = connection.Password();
  UseUnicode = connection.Option("UseUnicode");
}

void TSqliteDBLogonOption::ApplyToConnection(TSqliteConnection& connection) {
  connection.SetDatabase(Database);
  connection.SetPassword(Password);
  connection.SetOption("UseUnicode", UseUnicode);
  // No "ForceCreateDatabase" here: only the logon form's "New" and its
  // Connect to a missing destination create a file, so a mistyped path
  // from a command line or a session fails instead of starting empty.
}

void TSqliteDBLogonOption::PrepareConnection(TSqliteConnection& connection) {
  connection.SetOption("Direct", "True");
  connection.SetOption("NativeDate", "False");
}

void TSqliteDBLogonOption::LoadFromCmdLine(const TNameValueList& params) {
  auto value = [&](const char* name) { return std::string(Trim(params.Value(name))); };
  Database = value("sqlite_database");
  if (Database.empty()) Database = value("database");
  Password = value("sqlite_password");
  if (Password.empty()) Password = value("password");
  UseUnicode = LowerCase(value("sqlite_unicode"));
  if (UseUnicode.empty()) UseUnicode = "False";
}

std::string TSqliteDBLogonOption::GetCmdLineText() const {
  return " sqlite_database=\"" + Database + "\" sqlite_password=\"" + Password + "\" sqlite_unicode=\"" + UseUnicode +
         "\"";
}
