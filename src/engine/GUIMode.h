#pragma once
// Whether the window application runs; the application object answers it.
void SetGUIModeQuery(bool (*query)());
bool IsGUIMode();
