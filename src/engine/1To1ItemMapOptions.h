/*
 * An item map of exactly one item, whose selection does nothing.
 */
#pragma once
#include "engine/ItemMapOptions.h"

class T1To1ItemMapOptions : public TItemMapOptions {
 public:
  int ItemCount() const override { return 1; }
  void SelectItem(int) override {}
};
