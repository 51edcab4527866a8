#pragma once
// The source side of a session: one source controller for a 1-to-1
// session; for an N-item session the set's choice controller (a folder)
// and, for file types, the controller of the set's first file.
#include <memory>

#include "ui/wizard/DataConvertController.h"
#include "ui/wizard/SourceController.h"

class TSourceSetOptions;
class TNItemSourceSetOptions;

class TSourceSetController : public TDataConvertController {
 public:
  // The controller of the single (or first) source; may be nullptr.
  virtual TSourceController* SourceController() const = 0;
};

class T1ItemSourceSetController : public TSourceSetController {
 public:
  explicit T1ItemSourceSetController(std::unique_ptr<TSourceController> source);
  void InitUIForSubControllers() override;
  void SetOptions(TObject* options) override;
  TSourceController* SourceController() const override { return FSource.get(); }

 private:
  std::unique_ptr<TSourceController> FSource;
};

class TNItemSourceSetController : public TSourceSetController {
 public:
  // first is nullptr when the item type is not a file type.
  TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice, std::unique_ptr<TSourceController> first,
                            const std::string& setType);
  void InitUIForSubControllers() override;
  void SetOptions(TObject* options) override;
  TSourceController* SourceController() const override { return FFirst.get(); }
  TDataConvertController* ChoiceController() const { return FChoice.get(); }

 private:
  // The choice changed: the set's first file goes to the first-file page.
  void ChoiceChanged(QObject* sender);

  std::unique_ptr<TDataConvertController> FChoice;
  std::unique_ptr<TSourceController> FFirst;
};
