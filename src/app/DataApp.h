#pragma once
#include "app/App.h"

// Adds the process-wide engine defaults.
class TDataApp : public TApp {
 public:
  void InitDefaults() override;
};
