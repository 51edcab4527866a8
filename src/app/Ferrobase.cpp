/*
 * Configures the application for JSON sources. It has no source database, registers the
 * value-parse, engine, JSON and SQLite classes by name, and supplies its own session object
 * factory and session manager. The arguments choose between the job and the window application.
 */
#include "app/Ferrobase.h"

#include "app/StartMode.h"
#include "app/WindowMode.h"
#include "engine/SessionManager.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Log.h"
#include "json/JsonReader.h"
#include "json/JsonSourceClassInit.h"
#include "sqlite/SqliteClassInit.h"
#include "valueparse/ValueParseClasses.h"

// An empty source kind means CreateObjects makes no source database factory.
void TFerrobase::InitSourceDBType() { FSourceDBKind.clear(); }

void TFerrobase::RegisterClasses() {
  RegisterValueParseClasses();
  RegisterEngineClasses();
  RegisterJsonClasses();
  RegisterJsonSourceClasses();
  RegisterSqliteClasses();
}

std::shared_ptr<TConvertSessionObjectFactory> TFerrobase::CreateSessionObjectFactory() {
  return std::make_shared<TFerrobaseSessionObjectFactory>();
}

// Makes the given factory the process-wide one, or clears it when given null on teardown.
void TFerrobase::PublishSessionObjectFactory(TConvertSessionObjectFactory* factory) {
  SetSessionObjectFactory(factory);
}

std::shared_ptr<TSessionManager> TFerrobase::CreateSessionManager(TLogonBatchFileCreator* /*creator*/) {
  return std::make_shared<TSessionManager>();
}

bool TFerrobase::IsCmdLineMode() { return StartModeOf(Arguments()) == TStartMode::smCmdLine; }

int TFerrobase::RunGUI() {
  TWindowMode* window = WindowMode();
  if (!window) {
    TLog::GetLogger()->Error("This build has no window application; start it with command-line options.");
    return 1;
  }
  return window->Run(ArgC(), ArgV());
}
