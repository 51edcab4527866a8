#pragma once
// Selects source item i and tells the destination where in the run it is.
#include "engine/ItemMapOptions.h"

class TNTo1ItemMapOptions : public TItemMapOptions {
 public:
  void SelectItem(int i) override;
};
