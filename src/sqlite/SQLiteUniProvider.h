#pragma once
// Marker of the database access provider for SQLite; it carries no state
// because the access layer talks to the SQLite C API directly.
#include "infra/Object.h"

class TSQLiteUniProvider : public TObject {};
