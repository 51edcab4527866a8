#pragma once
// Logs on to the database of one kind: owns the connection and the logon
// option. The logon form belongs to the window application, which hands it
// in (SetForm).
#include <memory>
#include <string>

#include "engine/NameValueList.h"
#include "sqlite/DBLogonOption.h"
#include "sqlite/SqliteConnection.h"

enum TFormUseMode : int { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };

class TLogonForm;

class TDBLogon {
 public:
  explicit TDBLogon(const std::string& kind);
  ~TDBLogon();

  const std::string& Kind() const { return FKind; }
  TSqliteConnection* Connection() const { return FConnection.get(); }
  TDBLogonOption* Option() const { return FOption.get(); }

  bool LogonFromIni(const std::string& fileName, const std::string& section);
  bool LogonFromCmdLine(const TNameValueList& params);
  // Not owned; none by default.
  void SetForm(TLogonForm* form) { FForm = form; }
  // Shows the logon form; false without one.
  bool LogonWithForm();
  // The logon form's connect, without the window: creates a missing file
  // when createMissing (the destination side), applies the option, tries
  // the encryption algorithms when there is a password, and on success
  // stores the option under its connection text as the last used one.
  // Raises the engine's message + "  Sqlite file: " + the file.
  bool ConnectWithOption(bool createMissing);
  // The form's "New": an empty database file at path.
  void CreateDatabaseFile(const std::string& path);
  // Opens the connection when it is not; a failure is reported through
  // form (or logged) and yields false.
  bool EnsureConnected();
  std::string GetConnectionText() const;
  void Disconnect();
  bool IsConnected() const { return FConnection->Connected(); }

 private:
  // The option is loaded: connect with it; a failure names how it was loaded.
  bool ConnectWithLoadedOption(const char* via);

  std::string FKind;
  std::unique_ptr<TSqliteConnection> FConnection;
  std::unique_ptr<TDBLogonOption> FOption;
  TLogonForm* FForm = nullptr;
};
