#include "engine/ItemMapOptions.h"

#include "engine/SourceSetOptions.h"

// The item count comes from the source set, and is 0 when none is set.
int TItemMapOptions::ItemCount() const { return FSourceSet ? FSourceSet->ItemCount() : 0; }
