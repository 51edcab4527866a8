/*
 * Builds and tears down the convert layer's objects around the subclass hooks, and frees the
 * application object after a run. Each step hands pointers to the next, so Construct and Destruct
 * keep a fixed order.
 */
#include "app/ConvertApp.h"

#include "app/LogonBatchFileCreator.h"
#include "infra/Exception.h"

TConvertApp::TConvertApp() = default;

std::shared_ptr<TLogonBatchFileCreator> TConvertApp::CreateLogonBatchFileCreator(TDBLogonOption* sourceLogon,
                                                                                 TDBLogonOption* destLogon) {
  return std::make_shared<TLogonBatchFileCreator>(sourceLogon, destLogon);
}
TConvertApp::~TConvertApp() = default;

TConvertApp* TConvertApp::Instance() {
  auto* app = TApp::HasInstance() ? dynamic_cast<TConvertApp*>(TApp::Instance()) : nullptr;
  if (!app) throw EError("TConvertApp not create.");
  return app;
}

void TConvertApp::Construct() {
  if (FAbandoned) return;
  RegisterClasses();
  FSessionObjectFactory = CreateSessionObjectFactory();
  CreateObjects();
  PublishSessionObjectFactory(FSessionObjectFactory.get());
  // Runs after CreateObjects, whose objects supply both logon options; the session manager then
  // takes this creator.
  FLogonBatchFileCreator = CreateLogonBatchFileCreator(GetSourceLogonOption(), GetDestLogonOption());
  FSessionManager = CreateSessionManager(FLogonBatchFileCreator.get());
  FConstructed = true;
}

void TConvertApp::Destruct() {
  if (FAbandoned) return;
  // The process-wide reference is cleared before the factory is freed, so nothing reaches it while
  // it goes.
  PublishSessionObjectFactory(nullptr);
  FSessionObjectFactory.reset();
  FreeObjects();
  FSessionManager.reset();
  FLogonBatchFileCreator.reset();
}

int TConvertApp::Run() {
  int status = 1;
  try {
    status = TDataApp::Run();
  } catch (...) {
    // Frees the application object on either path; the exception still propagates.
    TApp::FreeInstance();
    throw;
  }
  TApp::FreeInstance();
  return status;
}
