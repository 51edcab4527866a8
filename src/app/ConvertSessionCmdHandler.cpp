#include "app/ConvertSessionCmdHandler.h"

#include "app/CmdLineConvertOutputer.h"
#include "engine/ConvertSession.h"
#include "engine/ConvertSessionExecutor.h"
#include "engine/ConvertSessionObjectFactory.h"

int TConvertSessionCmdHandler::Execute(const std::string& sessionPath, const std::string& logPath) {
  FAccount = TRunAccount();
  std::unique_ptr<TConvertSession> session = FFactory->LoadSession(sessionPath);
  // The conversion log, which also shows failures.
  auto outputer = std::make_unique<TCmdLineConvertOutputer>(FErrorOutput);
  outputer->SetLogFile(logPath);
  outputer->SetJobLog(FJobLog);
  std::unique_ptr<TConvertSessionExecutor> executor = FFactory->CreateExecutor();
  executor->SetSession(session.get());
  executor->SetOutputer(outputer.get());
  executor->SetUnattended(true);
  executor->SetWorkControl(FWork);
  executor->Execute();
  const int status = executor->ExitStatus();
  FAccount = executor->Account();
  // Freed in this order: the executor still refers to the outputer and the session.
  executor.reset();
  outputer.reset();
  session.reset();
  return status;
}
