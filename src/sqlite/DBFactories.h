#pragma once
// Process-wide references to the destination's factories, published by the
// application object at start and read by the classes created by name.
class TDBObjectFactory;
class TDBConvertObjectFactory;

TDBObjectFactory* GetDestDBObjectFactory();
void SetDestDBObjectFactory(TDBObjectFactory* factory);
TDBConvertObjectFactory* GetDestConvertObjectFactory();
void SetDestConvertObjectFactory(TDBConvertObjectFactory* factory);
