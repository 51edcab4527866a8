/*
 * Puts one destination controller under the set as its only sub-controller and passes the
 * destination's changes up as the set's own view changes. Options and source options are unwrapped
 * from the set objects before they are handed down.
 */
#include "ui/wizard/DestSetControllers.h"

#include "engine/DestSetOptions.h"
#include "engine/SourceSetOptions.h"

T1ItemDestSetController::T1ItemDestSetController(std::unique_ptr<TDestController> dest) : FDest(std::move(dest)) {
  AddSubController(FDest.get());
  FDest->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
}

void T1ItemDestSetController::InitUIForSubControllers() { FDest->Init(UIPackage()); }

void T1ItemDestSetController::SetOptions(TObject* options) {
  TDataConvertController::SetOptions(options);
  // Options of another type are kept on the set, but the destination's options stay as they were.
  if (auto* set = dynamic_cast<TDestSetOptions*>(options)) FDest->SetOptions(set->DestOptions());
}

void T1ItemDestSetController::SetSourceSetOptions(TSourceSetOptions* sourceSet) {
  FDest->SetSourceOptions(sourceSet ? sourceSet->SourceOptions() : nullptr);
}
