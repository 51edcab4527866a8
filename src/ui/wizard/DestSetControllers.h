#pragma once
// The destination side of a 1-to-1 or N-to-1 session: one destination
// controller (the Target page's table).
#include <memory>

#include "ui/wizard/DestController.h"

class T1ItemDestSetController : public TDestSetController {
 public:
  explicit T1ItemDestSetController(std::unique_ptr<TDestController> dest);
  void InitUIForSubControllers() override;
  void SetOptions(TObject* options) override;
  void SetSourceSetOptions(TSourceSetOptions* sourceSet) override;
  void SourceChanged() override { FDest->SourceChanged(); }
  void ViewData() override { FDest->ViewData(); }
  TDestController* DestController() const { return FDest.get(); }

 private:
  std::unique_ptr<TDestController> FDest;
};
