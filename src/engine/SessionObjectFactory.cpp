/*
 * Holds the process-wide session object factory pointer behind a plain getter and setter. It also
 * registers the engine's classes under qualified names so they can be created by name.
 */
#include "engine/SessionObjectFactory.h"

#include "engine/ConvertSessionExecutor.h"
#include "engine/LogConvertOutputer.h"
#include "engine/TxtWriter.h"
#include "infra/RttiUtil.h"

namespace {
// Not deleted here; it stays null until SetSessionObjectFactory is called.
TConvertSessionObjectFactory* gSessionObjectFactory = nullptr;
}

TConvertSessionObjectFactory* GetSessionObjectFactory() { return gSessionObjectFactory; }

void SetSessionObjectFactory(TConvertSessionObjectFactory* factory) { gSessionObjectFactory = factory; }

void RegisterEngineClasses() {
  TRttiUtil::RegisterClass<TFerrobaseSessionObjectFactory>(
      "UFerrobaseSessionObjectFactory.TFerrobaseSessionObjectFactory");
  TRttiUtil::RegisterClass<TConvertSessionExecutor>("UConvertSessionExecutor.TConvertSessionExecutor");
  TRttiUtil::RegisterClass<TLogConvertOutputer>("ULogConvertOutputer.TLogConvertOutputer");
  TRttiUtil::RegisterClass<TTxtWriter>("UTxtWriter.TTxtWriter");
}
