/*
 * Calls a replaceable hook held atomically; with no hook set, nothing happens.
 */
#include "infra/ProcessMessages.h"

#include <atomic>

namespace {
std::atomic<void (*)()> gHook{nullptr};
}

void SetProcessMessagesHook(void (*hook)()) { gHook = hook; }
void ProcessMessages() {
  if (auto hook = gHook.load()) hook();
}
