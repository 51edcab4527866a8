#include "app/DataApp.h"

#include <atomic>

namespace {
std::atomic<int> gProgressStepCap{1000};
}

int GetProgressStepCap() { return gProgressStepCap; }
void SetProgressStepCap(int cap) { gProgressStepCap = cap; }

void TDataApp::InitDefaults() { SetProgressStepCap(1000); }
