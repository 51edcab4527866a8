#include "engine/ItemMapOptions.h"

#include "engine/SourceSetOptions.h"

int TItemMapOptions::ItemCount() { return FSourceSet ? FSourceSet->ItemCount() : 0; }
