/*
 * Answers false until a query is set, then whatever the query returns.
 */
#include "engine/GUIMode.h"

namespace {
bool (*gQuery)() = nullptr;
}

void SetGUIModeQuery(bool (*query)()) { gQuery = query; }

bool IsGUIMode() { return gQuery && gQuery(); }
