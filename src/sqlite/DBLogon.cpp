#include "sqlite/DBLogon.h"

#include <filesystem>

#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/LogonForm.h"
#include "sqlite/SqliteDBLogonOption.h"

TDBLogon::TDBLogon(const std::string& kind)
    : kind_(kind),
      connection_(TDBObjectFactory::NewConnection(kind)),
      option_(TDBObjectFactory::CreateLogonOption(kind)) {
  option_->PrepareConnection(*connection_);
}

TDBLogon::~TDBLogon() = default;

bool TDBLogon::LogonFromIni(const std::string& fileName, const std::string& section) {
  option_->LoadFromIni(fileName, section);
  return ConnectWithLoadedOption("ini");
}

bool TDBLogon::LogonFromCmdLine(const TNameValueList& params) {
  option_->LoadFromCmdLine(params);
  return ConnectWithLoadedOption("cmd");
}

bool TDBLogon::ConnectWithLoadedOption(const char* via) {
  option_->ApplyToConnections(*connection_);
  try {
    connection_->Connect();
  } catch (const std::exception& e) {
    throw EError(std::string("Can not via ") + via + " login database " + connection_->Database() + ". " +
                 e.what());
  }
  option_->AfterConnect(*connection_);
  return connection_->Connected();
}

bool TDBLogon::LogonWithForm() {
  return form_ && form_->Show(*this, fumSingleLogon);
}

void TDBLogon::CreateDatabaseFile(const std::string& path) {
  connection_->Close();
  connection_->SetDatabase(path);
  connection_->SetOption("ForceCreateDatabase", "True");
  connection_->SetOption("Direct", "True");
  try {
    connection_->Connect();
  } catch (...) {
    connection_->SetOption("ForceCreateDatabase", "False");
    throw;
  }
  connection_->Close();
  connection_->SetOption("ForceCreateDatabase", "False");
}

bool TDBLogon::ConnectWithOption(bool createMissing) {
  auto* option = dynamic_cast<TSqliteDBLogonOption*>(option_.get());
  std::string file = option ? option->Database : connection_->Database();
  if (file.empty()) throw EError("Please input Sqlite file name.");
  try {
    std::error_code ec;
    if (createMissing && !std::filesystem::exists(file, ec)) CreateDatabaseFile(file);
    connection_->Close();
    option_->ApplyToConnections(*connection_);
    if (!option_->Password.empty()) {
      std::string lastError;
      for (const char* algorithm : {"leTripleDES", "leBlowfish", "leAES128", "leAES192", "leAES256",
                                    "leCast128", "leRC4"}) {
        connection_->SetOption("EncryptionAlgorithm", algorithm);
        connection_->SetOption("EncryptionKey", option_->Password);
        try {
          connection_->Connect();
          break;
        } catch (const std::exception& e) {
          lastError = e.what();
        }
      }
      if (!connection_->Connected()) throw EError(lastError);
    } else {
      connection_->SetOption("EncryptionAlgorithm", "leDefault");
      connection_->SetOption("EncryptionKey", "");
      connection_->Connect();
    }
  } catch (const std::exception& e) {
    RethrowSqliteWith(e, std::string(e.what()) + "  Sqlite file: " + file);
  }
  std::string name = GetConnectionText();
  option_->SaveToRegistry(name);
  option_->SetLastName(name);
  TLog::GetLogger()->Debug(option_->GetLogText());
  return true;
}

bool TDBLogon::EnsureConnected() {
  // SQLite has no test statement: the connected flag is the answer.
  if (connection_->Connected()) return true;
  try {
    connection_->Connect();
  } catch (const std::exception& e) {
    if (form_)
      form_->ShowMessage(e.what());
    else
      TLog::GetLogger()->Error(e.what());
  }
  return connection_->Connected();
}

std::string TDBLogon::GetConnectionText() const {
  return option_->GetConnectionText(*connection_);
}

void TDBLogon::Disconnect() { connection_->Close(); }
