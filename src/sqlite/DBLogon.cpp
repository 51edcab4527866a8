#include "sqlite/DBLogon.h"

#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"
#include "sqlite/DBObjectFactory.h"

TDBLogon::TDBLogon(const std::string& kind)
    : kind_(kind),
      connection_(TDBObjectFactory::NewConnection(kind)),
      option_(TDBObjectFactory::CreateLogonOption(kind)) {
  option_->PrepareConnection(*connection_);
}

TDBLogon::~TDBLogon() = default;

bool TDBLogon::LogonFromIni(const std::string& fileName, const std::string& section) {
  option_->LoadFromIni(fileName, section);
  option_->ApplyToConnections(*connection_);
  try {
    connection_->Connect();
  } catch (const std::exception& e) {
    throw EError("Can not via ini login database " + connection_->Database() + ". " + e.what());
  }
  option_->AfterConnect(*connection_);
  return connection_->Connected();
}

bool TDBLogon::LogonFromCmdLine(const TNameValueList& params) {
  option_->LoadFromCmdLine(params);
  option_->ApplyToConnections(*connection_);
  try {
    connection_->Connect();
  } catch (const std::exception& e) {
    throw EError("Can not via cmd login database " + connection_->Database() + ". " + e.what());
  }
  option_->AfterConnect(*connection_);
  return connection_->Connected();
}

bool TDBLogon::LogonWithForm() {
  if (!FormHook) return false;
  return FormHook(*this, fumSingleLogon);
}

bool TDBLogon::EnsureConnected() {
  // SQLite has no test statement: the connected flag is the answer.
  if (connection_->Connected()) return true;
  try {
    connection_->Connect();
  } catch (const std::exception& e) {
    if (ShowMessageHook)
      ShowMessageHook(e.what());
    else
      TLog::GetLogger()->Error(e.what());
  }
  return connection_->Connected();
}

std::string TDBLogon::GetConnectionText() const {
  return option_->GetConnectionText(*connection_);
}

void TDBLogon::Disconnect() { connection_->Close(); }
