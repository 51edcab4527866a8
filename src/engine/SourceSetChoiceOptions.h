#pragma once
// Lists the items (files) of an N-to-1 source set and points the source options
// at one of them. The folder choice fills it.
#include <string>
#include <vector>

#include "engine/DataConvertModel.h"

class TSourceOptions;

class TSourceSetChoiceOptions : public TDataConvertModel {
 public:
  virtual int ItemCount() const = 0;
  virtual std::string GetItemName(int i) = 0;
  // The item whose columns stand for the set (a folder passes over empty
  // files); "" when the set has no such item.
  virtual std::string GetFirstItem() const { return {}; }
  // Points source at item i, keeping its stored column selection.
  virtual void SelectItem(int i, TSourceOptions& source) = 0;
  // Short description of the set, e.g. the folder and its filter.
  virtual std::string GetDescription() const { return {}; }
  // Item names as shown to the user; unchanged by default.
  virtual std::string ItemDisplayName(const std::string& name) { return name; }
  // Items that converted successfully; nothing by default.
  virtual void AfterConvertAll(const std::vector<std::string>& /*succeeded*/) {}
};
