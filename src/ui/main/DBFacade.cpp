/*
 * Logon and logoff go through the factory's logon; with no factory, Logon fails, Logoff succeeds
 * and IsConnected is false.
 */
#include "ui/main/DBFacade.h"

#include "sqlite/DBObjectFactory.h"

bool TDBFacade::Logon() {
  if (!FDB) return false;
  TDBLogon* logon = FDB->GetLogon();
  logon->Disconnect();
  return logon->LogonWithForm() && logon->IsConnected();
}

bool TDBFacade::Logoff() {
  if (!FDB) return true;
  FDB->GetLogon()->Disconnect();
  return !FDB->GetLogon()->IsConnected();
}

bool TDBFacade::IsConnected() const { return FDB && FDB->GetLogon()->IsConnected(); }
