#pragma once
// Moves the folder page's values to and from TFolderChoiceOptions; scans
// on "Preview" and before the page is left.
#include "ui/wizard/DataConvertController.h"

class TFolderChoiceOptions;
class TFolderChoiceView;

class TFolderChoiceController : public TDataConvertController {
 public:
  void SaveViewToOptions() override;
  void LoadOptionsToView() override;
  void InitUI() override;
  bool ValidateOptions() override;
  void SetOptions(TObject* options) override;

  // Saves the view, scans the folder and shows the count and first file.
  void Preview();
  TFolderChoiceView* FolderView() const;
  TFolderChoiceOptions* FolderOptions() const { return FOptions; }

 private:
  void Scan();

  TFolderChoiceOptions* FOptions = nullptr;
};
