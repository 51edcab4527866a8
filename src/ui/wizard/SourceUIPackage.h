#pragma once
// Source packages carry the set-type tag of the wizard they serve: a source
// page for a single file ("SetType1To1") or for the first file of a set
// ("SetTypeNTo1", "SetTypeNToN"), which may bind its controls differently.
#include <memory>
#include <string>

#include "ui/wizard/UIPackage.h"

class TSourceUIPackage : public TUIPackage {
 public:
  const std::string& SetType() const { return FSetType; }
  void SetSetType(const std::string& setType) { FSetType = setType; }

 private:
  std::string FSetType = "SetType1To1";
};

// The source area of an N-item session: the choice of the set (e.g. a
// folder) and, for file types, the package of the first file.
class TNItemSourceSetUIPackage : public TUIPackage {
 public:
  TNItemSourceSetUIPackage(std::unique_ptr<TUIPackage> choice, std::unique_ptr<TSourceUIPackage> first)
      : FChoice(std::move(choice)), FFirst(std::move(first)) {}
  // Both parts on one form; the wizards bind part by part instead.
  void BindControls(QWidget* form) override;
  TUIPackage* Choice() const { return FChoice.get(); }
  // nullptr when the item type is not a file type.
  TSourceUIPackage* First() const { return FFirst.get(); }

 private:
  std::unique_ptr<TUIPackage> FChoice;
  std::unique_ptr<TSourceUIPackage> FFirst;
};

// The destination area of an N-to-N session.
class TNItemDestSetUIPackage : public TUIPackage {
 public:
  explicit TNItemDestSetUIPackage(std::unique_ptr<TUIPackage> container) : FContainer(std::move(container)) {}
  void BindControls(QWidget* form) override;
  TUIPackage* Container() const { return FContainer.get(); }

 private:
  std::unique_ptr<TUIPackage> FContainer;
};
