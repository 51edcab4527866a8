#include "app/Ferrobase.h"

#include "infra/Log.h"

void TFerrobase::InitSourceDBType() { FSourceDBKind.clear(); }

std::shared_ptr<TConvertSessionObjectFactory> TFerrobase::CreateSessionObjectFactory() {
  return nullptr;
}

int TFerrobase::RunGUI() {
  TWindowModeRunner runner = WindowModeRunner();
  if (!runner) {
    TLog::GetLogger()->Error("This build has no window application; start it with command-line options.");
    return 1;
  }
  return runner(ArgC(), ArgV());
}
