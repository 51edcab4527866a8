#pragma once
// The process-wide session object factory reference; the application object
// owns the factory and publishes it at start-up.
#include "engine/ConvertSessionObjectFactory.h"
#include "engine/FerrobaseSessionObjectFactory.h"

TConvertSessionObjectFactory* GetSessionObjectFactory();
void SetSessionObjectFactory(TConvertSessionObjectFactory* factory);

// Registers the engine's classes that are created by qualified name.
void RegisterEngineClasses();
