/*
 * Holds the destination factories as plain process-wide pointers: each is null until set, and a
 * setter replaces the previous pointer without deleting it.
 */
#include "sqlite/DBFactories.h"

namespace {
TDBObjectFactory* gDBObjectFactory = nullptr;
TDBConvertObjectFactory* gConvertObjectFactory = nullptr;
}  // namespace

TDBObjectFactory* GetDestDBObjectFactory() { return gDBObjectFactory; }
void SetDestDBObjectFactory(TDBObjectFactory* factory) { gDBObjectFactory = factory; }
TDBConvertObjectFactory* GetDestConvertObjectFactory() { return gConvertObjectFactory; }
void SetDestConvertObjectFactory(TDBConvertObjectFactory* factory) { gConvertObjectFactory = factory; }
