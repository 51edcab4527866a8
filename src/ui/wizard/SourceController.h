#pragma once
// Base of the controllers of one source (a JSON file page, ...). Derive,
// register the class under the source type's role in WizardUiClassInit.cpp.
#include <string>

#include "ui/wizard/DataConvertController.h"

class TSourceController : public TDataConvertController {
 public:
  // "SetType1To1", "SetTypeNTo1" or "SetTypeNToN".
  virtual void SetSetType(const std::string& setType) { FSetType = setType; }
  // Points the page at another file (a fetched URL, a folder's first file).
  virtual void SetSourceFileName(const std::string& fileName) = 0;
  const std::string& SetType() const { return FSetType; }

 private:
  std::string FSetType = "SetType1To1";
};
