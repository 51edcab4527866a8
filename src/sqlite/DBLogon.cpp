/*
 * Opens a database connection of one kind, with options loaded from an ini section, the command
 * line or a logon form. The constructor creates the connection and option object for the kind, and
 * the option is applied before each connect. For SQLite a missing file can be created first, and a
 * password is tried against each listed encryption algorithm in turn.
 */
#include "sqlite/DBLogon.h"

#include <filesystem>

#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "sqlite/SqliteDBLogonOption.h"

TDBLogon::TDBLogon(const std::string& kind)
    : FKind(kind),
      FConnection(TDBObjectFactory::NewConnection(kind)),
      FOption(TDBObjectFactory::CreateLogonOption(kind)) {
  FOption->PrepareConnection(*FConnection);
}

TDBLogon::~TDBLogon() = default;

bool TDBLogon::LogonFromIni(const std::string& fileName, const std::string& section) {
  FOption->LoadFromIni(fileName, section);
  return ConnectWithLoadedOption("ini");
}

bool TDBLogon::LogonFromCmdLine(const TNameValueList& params) {
  FOption->LoadFromCmdLine(params);
  return ConnectWithLoadedOption("cmd");
}

bool TDBLogon::ConnectWithLoadedOption(const char* via) {
  FOption->ApplyToConnections(*FConnection);
  try {
    FConnection->Connect();
  } catch (const std::exception& e) {
    // Connect failures are raised again as EError naming the source ("ini" or "cmd") and the
    // database.
    throw EError(std::string("Can not via ") + via + " login database " + FConnection->Database() + ". " + e.what());
  }
  FOption->AfterConnect(*FConnection);
  return FConnection->Connected();
}

// False when no logon form has been set.
bool TDBLogon::LogonWithForm() { return FForm && FForm->Show(*this, fumSingleLogon); }

void TDBLogon::CreateDatabaseFile(const std::string& path) {
  FConnection->Close();
  FConnection->SetDatabase(path);
  FConnection->SetOption("ForceCreateDatabase", "True");
  FConnection->SetOption("Direct", "True");
  try {
    FConnection->Connect();
  } catch (...) {
    // The create flag is reset on failure too, so later connects do not create a file.
    FConnection->SetOption("ForceCreateDatabase", "False");
    throw;
  }
  FConnection->Close();
  FConnection->SetOption("ForceCreateDatabase", "False");
}

bool TDBLogon::ConnectWithOption(bool createMissing) {
  auto* option = dynamic_cast<TSqliteDBLogonOption*>(FOption.get());
  std::string file = option ? option->Database : FConnection->Database();
  if (file.empty()) throw EError("Please input Sqlite file name.");
  try {
    std::error_code ec;
    // The error-code overload keeps the existence check from raising; a path it cannot check
    // counts as missing.
    if (createMissing && !std::filesystem::exists(file, ec)) CreateDatabaseFile(file);
    FConnection->Close();
    FOption->ApplyToConnections(*FConnection);
    if (!FOption->Password.empty()) {
      std::string lastError;
      // Each algorithm is tried with the password until one connects; if none does, the last
      // connect error is raised.
      for (const char* algorithm :
           {"leTripleDES", "leBlowfish", "leAES128", "leAES192", "leAES256", "leCast128", "leRC4"}) {
        FConnection->SetOption("EncryptionAlgorithm", algorithm);
        FConnection->SetOption("EncryptionKey", FOption->Password);
        try {
          FConnection->Connect();
          break;
        } catch (const std::exception& e) {
          lastError = e.what();
        }
      }
      if (!FConnection->Connected()) throw EError(lastError);
    } else {
      // Without a password, encryption is set to the default with an empty key.
      FConnection->SetOption("EncryptionAlgorithm", "leDefault");
      FConnection->SetOption("EncryptionKey", "");
      FConnection->Connect();
    }
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, std::string(e.what()) + "  Sqlite file: " + file);
  }
  // Reached only after a connection: the connection text is stored in the registry and as the last
  // name, and the options are logged.
  std::string name = GetConnectionText();
  FOption->SaveToRegistry(name);
  FOption->SetLastName(name);
  TLog::GetLogger()->Debug(FOption->GetLogText());
  return true;
}

bool TDBLogon::EnsureConnected() {
  // SQLite has no test statement: the connected flag is the answer.
  if (FConnection->Connected()) return true;
  // Connect errors are shown on the form, or logged when there is none, and never raised; the
  // result is the connected flag afterwards.
  try {
    FConnection->Connect();
  } catch (const std::exception& e) {
    if (FForm)
      FForm->ShowMessage(e.what());
    else
      TLog::GetLogger()->Error(e.what());
  }
  return FConnection->Connected();
}

std::string TDBLogon::GetConnectionText() const { return FOption->GetConnectionText(*FConnection); }

void TDBLogon::Disconnect() { FConnection->Close(); }
