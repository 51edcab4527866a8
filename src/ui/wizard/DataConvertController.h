#pragma once
// Base of every page controller. A controller owns the view it makes over
// its UI package and moves values between that view and one option object.
// A page plugs in by deriving from the matching family base
// (TSourceController, TDestController, TFieldMapController, ...),
// overriding the six operations below, and registering its qualified class
// name in WizardUiClassInit.cpp; the wizard object factory then creates it
// for the convert type. Controllers nest: a controller that makes
// sub-controllers adds them with AddSubController and must override
// InitUIForSubControllers to Init each with its part of the package.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SessionOptionsController.h"
#include "infra/Object.h"
#include "ui/wizard/DataConvertView.h"

class QObject;
class TPrompts;
class TUIPackage;

class TDataConvertController : public TObject, public TSessionOptionsController {
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  TDataConvertController() = default;
  ~TDataConvertController() override;
  TDataConvertController(const TDataConvertController&) = delete;
  TDataConvertController& operator=(const TDataConvertController&) = delete;

  virtual void SaveViewToOptions() {}
  virtual void LoadOptionsToView() {}
  virtual void InitUI() {}
  // Raises "Should inherited InitUIForSubControllers for <ClassName>" when
  // there are sub-controllers.
  virtual void InitUIForSubControllers();
  virtual bool ValidateOptions() { return true; }
  virtual void SetOptions(TObject* options) { FOptions = options; }
  // How the controller and its view speak to the user; handed on to the
  // sub-controllers. Set before Init.
  void SetPrompts(TPrompts& prompts);
  // Raises when none were handed in.
  TPrompts& Prompts() const;

  // Stores the package, InitUI, hooks the view's change, then the children.
  void Init(TUIPackage* package);
  // AfterLoad of the options, then the handler; nothing without a handler.
  void DoChange(QObject* sender);
  void ViewChanged(QObject* sender);
  // Children after this view; errors are logged and raised as
  // "Can not load session".
  void LoadSessionOptions() override;
  // Children before this view; errors raise "Can not save session".
  void SaveSessionOptions() override;
  // View, then options, then the children in order.
  bool ValidateAll();
  bool Validate() override { return ValidateAll(); }
  void SaveAndNotify();

  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  bool HasOnChange() const { return static_cast<bool>(FOnChange); }
  TUIPackage* UIPackage() const { return FUIPackage; }
  TObject* Options() const { return FOptions; }
  TDataConvertView* View() const { return FView.get(); }
  const std::vector<TDataConvertController*>& SubControllers() const { return FSubControllers; }
  std::string ClassName() const;

 protected:
  void SetView(std::unique_ptr<TDataConvertView> view) { FView = std::move(view); }
  void AddSubController(TDataConvertController* controller);

 private:
  TNotifyEvent FOnChange;
  TUIPackage* FUIPackage = nullptr;
  TObject* FOptions = nullptr;
  TPrompts* FPrompts = nullptr;
  std::unique_ptr<TDataConvertView> FView;
  std::vector<TDataConvertController*> FSubControllers;  // not owned
};
