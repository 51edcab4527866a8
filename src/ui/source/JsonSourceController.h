/*
 * Subclasses the source controller, keeping a typed TJsonSourceOptions pointer beside the base
 * options and exposing the typed view and options.
 */
#pragma once
// Moves the JSON source page's values to and from TJsonSourceOptions.
#include "ui/wizard/SourceController.h"

class TJsonSourceOptions;
class TJsonSourceView;

class TJsonSourceController : public TSourceController {
 public:
  void SaveViewToOptions() override;
  void LoadOptionsToView() override;
  void InitUI() override;
  void SetOptions(TObject* options) override;
  void SetSourceFileName(const std::string& fileName) override;

  TJsonSourceView* JsonView() const;
  TJsonSourceOptions* JsonOptions() const { return FOptions; }

 private:
  TJsonSourceOptions* FOptions = nullptr;
};
