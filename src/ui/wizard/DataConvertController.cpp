/*
 * Implements the shared controller behaviour: prompts and the UI package are handed down to
 * sub-controllers, and a view change is saved into the options and then reported to the change
 * handler. Session loading, saving and validation recurse through the sub-controllers in a fixed
 * order. Loading fills this view before the children, while saving collects the children before
 * this view. Failures during load or save are logged with the class name and raised again with a
 * fixed message.
 */
#include "ui/wizard/DataConvertController.h"

#include <typeinfo>

#include "engine/DataConvertModel.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/RttiUtil.h"

TDataConvertController::~TDataConvertController() = default;

std::string TDataConvertController::ClassName() const {
  // The bare class name, as the logged texts name it.
  std::string name = TRttiUtil::ClassNameOf(typeid(*this));
  // Strips any namespace or nesting prefix, so "ns::TFoo" gives "TFoo"; a name without "::" is
  // returned whole.
  size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

void TDataConvertController::InitUIForSubControllers() {
  // A controller with children must Init each of them itself, because the base cannot know which
  // part of the package each child takes; reaching the base version with children is therefore an
  // error.
  if (!FSubControllers.empty()) throw EError("Should inherited InitUIForSubControllers for " + ClassName());
}

void TDataConvertController::SetPrompts(TPrompts& prompts) {
  FPrompts = &prompts;
  for (auto* c : FSubControllers) c->SetPrompts(prompts);
}

TPrompts& TDataConvertController::Prompts() const {
  if (!FPrompts) throw EError(ClassName() + ": no prompts were handed in");
  return *FPrompts;
}

void TDataConvertController::AddSubController(TDataConvertController* controller) {
  FSubControllers.push_back(controller);
  // A child added after SetPrompts gets the prompts here; children added before then receive them
  // when SetPrompts loops over them. A null controller is stored but not given prompts.
  if (FPrompts && controller) controller->SetPrompts(*FPrompts);
}

void TDataConvertController::Init(TUIPackage* package) {
  FUIPackage = package;
  if (FPrompts) SetPrompts(*FPrompts);
  InitUI();
  // The view is hooked only after InitUI, so InitUI can create it with SetView, and any DoChange
  // the view makes while being set up finds no handler.
  if (FView) FView->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
  InitUIForSubControllers();
}

void TDataConvertController::DoChange(QObject* sender) {
  if (!FOnChange) return;
  if (auto* model = dynamic_cast<TDataConvertModel*>(FOptions)) model->AfterLoad();
  FOnChange(sender);
}

void TDataConvertController::ViewChanged(QObject* sender) {
  SaveViewToOptions();
  DoChange(sender);
}

void TDataConvertController::LoadSessionOptions() {
  try {
    LoadOptionsToView();
    for (auto* c : FSubControllers) c->LoadSessionOptions();
  } catch (const std::exception& e) {
    // The original message only reaches the log; callers see the fixed text.
    TLog::GetLogger()->Error("Class: " + ClassName() + ".LoadSessionOptions, " + e.what());
    throw EError("Can not load session");
  }
}

void TDataConvertController::SaveSessionOptions() {
  try {
    for (auto* c : FSubControllers) c->SaveSessionOptions();
    SaveViewToOptions();
  } catch (const std::exception& e) {
    TLog::GetLogger()->Error("Class: " + ClassName() + ".SaveSessionOptions, " + e.what());
    throw EError("Can not save session");
  }
}

bool TDataConvertController::ValidateAll() {
  if (FView && !FView->Validate()) return false;
  if (!ValidateOptions()) return false;
  for (auto* c : FSubControllers)
    if (!c->ValidateAll()) return false;
  return true;
}

void TDataConvertController::SaveAndNotify() {
  SaveSessionOptions();
  DoChange(nullptr);
}
