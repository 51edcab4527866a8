#pragma once
// Base of the controllers of one destination (the Target page's table) and
// of destination sets, which hand their destination controller the source
// options of the item.
#include "ui/wizard/DataConvertController.h"

class TSourceOptions;
class TSourceSetOptions;

class TDestController : public TDataConvertController {
 public:
  void SetSourceOptions(TSourceOptions* source) { FSourceOptions = source; }
  TSourceOptions* SourceOptions() const { return FSourceOptions; }
  virtual void SourceChanged() {}
  // Shows the destination's data.
  virtual void ViewData() = 0;

 private:
  TSourceOptions* FSourceOptions = nullptr;
};

// Stands in while no destination page is registered for the type.
class TNullDestController : public TDestController {
 public:
  void ViewData() override {}
};

class TDestSetController : public TDataConvertController {
 public:
  virtual void SetSourceSetOptions(TSourceSetOptions* sourceSet) = 0;
  virtual void SourceChanged() = 0;
  virtual void ViewData() = 0;
};
