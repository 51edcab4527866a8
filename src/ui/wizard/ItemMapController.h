#pragma once
// Which source item goes to which destination item (N-to-N only); the
// 1-to-1 and N-to-1 wizards use the null controller.
#include "ui/wizard/DataConvertController.h"

class TItemMapController : public TDataConvertController {
 public:
  virtual void SourceChanged() = 0;
  virtual void DestChanged() = 0;
  virtual void AfterRun() = 0;
};

class TNullItemMapController : public TItemMapController {
 public:
  void SourceChanged() override {}
  void DestChanged() override {}
  void AfterRun() override {}
};
