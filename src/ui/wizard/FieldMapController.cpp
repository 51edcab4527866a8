#include "ui/wizard/FieldMapController.h"

#include "engine/SourceOptions.h"

// Returns the options cast to source options, or nullptr for any other type.
TSourceOptions* TFieldMapController::SourceOptions() const { return dynamic_cast<TSourceOptions*>(Options()); }
