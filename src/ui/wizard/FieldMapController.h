#pragma once
// Base of the columns map controllers: which source column goes to which
// destination field. The view configuration gives the source options by
// SetOptions and the destination options by SetDestOptions before Init.
#include <string>

#include "ui/wizard/DataConvertController.h"

class TDestOptions;
class TSourceOptions;

class TFieldMapController : public TDataConvertController {
 public:
  virtual std::string DetectFormat(const std::string& /*tableField*/, int /*row*/) { return {}; }
  virtual void FillSourceRows() = 0;
  virtual void FillTableFields() = 0;
  virtual void SetDestOptions(TDestOptions* dest) { FDestOptions = dest; }
  virtual void SourceChanged() = 0;
  virtual void DestChanged() = 0;

  TSourceOptions* SourceOptions() const;
  TDestOptions* DestOptions() const { return FDestOptions; }

 private:
  TDestOptions* FDestOptions = nullptr;
};

class TNullFieldMapController : public TFieldMapController {
 public:
  void FillSourceRows() override {}
  void FillTableFields() override {}
  void SourceChanged() override {}
  void DestChanged() override {}
};
