/*
 * Controllers of a session's source side. The 1-item set wraps one source controller; the N-item
 * set wraps a choice controller and an optional first-file controller. Each registers its parts as
 * sub-controllers, hands them their UI packages in InitUIForSubControllers and gives each part its
 * slice of the set options in SetOptions.
 */
#include "ui/wizard/SourceSetControllers.h"

#include "engine/NItemSourceSetOptions.h"
#include "engine/SourceSetOptions.h"
#include "ui/wizard/SourceUIPackage.h"

T1ItemSourceSetController::T1ItemSourceSetController(std::unique_ptr<TSourceController> source)
    : FSource(std::move(source)) {
  AddSubController(FSource.get());
  // A change on the source page is reported as a change of the whole set.
  FSource->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
}

void T1ItemSourceSetController::InitUIForSubControllers() { FSource->Init(UIPackage()); }

void T1ItemSourceSetController::SetOptions(TObject* options) {
  TDataConvertController::SetOptions(options);
  // Options of another class are still stored by the base but are not passed down to the source.
  if (auto* set = dynamic_cast<TSourceSetOptions*>(options)) FSource->SetOptions(set->SourceOptions());
}

TNItemSourceSetController::TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice,
                                                     std::unique_ptr<TSourceController> first,
                                                     const std::string& setType)
    : FChoice(std::move(choice)), FFirst(std::move(first)) {
  AddSubController(FChoice.get());
  FChoice->SetOnChange([this](QObject* sender) { ChoiceChanged(sender); });
  // Non-file item types have no first controller, so every use of FFirst is guarded.
  if (FFirst) {
    FFirst->SetSetType(setType);
    AddSubController(FFirst.get());
    FFirst->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
  }
}

void TNItemSourceSetController::InitUIForSubControllers() {
  // CastPackage raises the cast error if the package is not a TNItemSourceSetUIPackage.
  auto* package = CastPackage<TNItemSourceSetUIPackage>(UIPackage());
  FChoice->Init(package->Choice());
  if (FFirst) FFirst->Init(package->First());
}

void TNItemSourceSetController::SetOptions(TObject* options) {
  TDataConvertController::SetOptions(options);
  if (auto* set = dynamic_cast<TNItemSourceSetOptions*>(options)) {
    FChoice->SetOptions(set->Choice());
    if (FFirst) FFirst->SetOptions(set->SourceOptions());
  }
}

void TNItemSourceSetController::ChoiceChanged(QObject* /*sender*/) {
  auto* set = dynamic_cast<TNItemSourceSetOptions*>(Options());
  // The set's first item becomes the file of the first-file page; without N-item set options, or
  // without a first controller, nothing happens.
  if (FFirst && set) FFirst->SetSourceFileName(set->Choice()->GetFirstItem());
}
