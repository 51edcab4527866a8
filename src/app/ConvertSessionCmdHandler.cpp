#include "app/ConvertSessionCmdHandler.h"

#include "engine/ConvertOutputer.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/ConvertSessionObjectFactory.h"

int TConvertSessionCmdHandler::Execute(const std::string& sessionPath, const std::string& logPath) {
  std::unique_ptr<TConvertSession> session = FFactory->LoadSession(sessionPath);
  std::unique_ptr<TConvertOutputer> outputer = FFactory->CreateOutputer(sessionPath, logPath);
  std::unique_ptr<TConvertSessionExecutor> executor = FFactory->CreateExecutor();
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());
  executor->SetUnattended(true);
  executor->SetWorkControl(FWork);
  executor->Execute();
  const int status = executor->ExitStatus();
  // Freed in this order: the executor still refers to the outputer and the session.
  executor.reset();
  outputer.reset();
  session.reset();
  return status;
}
