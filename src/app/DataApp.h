#pragma once
#include "app/App.h"

// Adds the process-wide engine defaults.
class TDataApp : public TApp {
 public:
  void InitDefaults() override;
};

// Largest progress step of a progress display (records between updates).
int GetProgressStepCap();
void SetProgressStepCap(int cap);
