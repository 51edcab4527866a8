#pragma once
// Base of the preview of the source's sample rows under the destination's
// column names (the Summary page's grid).
#include "ui/wizard/DataConvertController.h"

class TDestOptions;

class TPreviewController : public TDataConvertController {
 public:
  // Selects one column of the preview and scrolls it into view.
  virtual void SelectColumn(int column) = 0;
  virtual void SourceChanged() = 0;
  virtual void MapChanged() = 0;
  // The source options come by SetOptions.
  virtual void SetDestOptions(TDestOptions* dest) { FDestOptions = dest; }
  TDestOptions* DestOptions() const { return FDestOptions; }

 private:
  TDestOptions* FDestOptions = nullptr;
};

class TNullPreviewController : public TPreviewController {
 public:
  void SelectColumn(int) override {}
  void SourceChanged() override {}
  void MapChanged() override {}
};
