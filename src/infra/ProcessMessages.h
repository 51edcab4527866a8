#pragma once
// Lets the window application handle pending events during long runs
// without the engine knowing the toolkit.
void SetProcessMessagesHook(void (*hook)());
void ProcessMessages();
