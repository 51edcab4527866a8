/*
 * Abstract model that ties a source set to a destination set and lets subclasses select item i,
 * with an optional hook after each item. Nothing of it is saved or loaded, and any two item maps
 * compare equal.
 */
#pragma once
// Pairs source items with destination items.
#include "engine/DataConvertModel.h"

class TSourceSetOptions;
class TDestSetOptions;

class TItemMapOptions : public TDataConvertModel {
 public:
  virtual void SetSourceSet(TSourceSetOptions* sourceSet) { FSourceSet = sourceSet; }
  virtual void SetDestSet(TDestSetOptions* destSet) { FDestSet = destSet; }
  virtual int ItemCount() const;
  virtual void SelectItem(int i) = 0;
  virtual void AfterItem(int /*i*/) {}

  // Nothing is stored for an item map.
  void SaveToIni(TIniFile&, const std::string&) override {}
  void LoadFromIni(TIniFile&, const std::string&) override {}
  bool Equals(const TDataConvertModel&) const override { return true; }

 protected:
  TSourceSetOptions* FSourceSet = nullptr;
  TDestSetOptions* FDestSet = nullptr;
};
