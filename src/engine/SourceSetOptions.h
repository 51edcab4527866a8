#pragma once
// The source side of a session: the item type and one source options object
// created for it by the session object factory.
#include <memory>
#include <string>
#include <vector>

#include "engine/DataConvertModel.h"
#include "engine/SourceOptions.h"

class TSourceSetOptions : public TDataConvertModel {
 public:
  TSourceSetOptions(std::string itemType, std::unique_ptr<TSourceOptions> source);

  const std::string& ItemType() const { return FItemType; }
  TSourceOptions* SourceOptions() const { return FSourceOptions.get(); }
  std::string Describe() const override;
  // Short description of the source side ("From : ..." of the session).
  virtual std::string GetDescription() const;

  virtual void AfterConvertAll(const std::vector<std::string>& /*succeeded*/) {}
  virtual void SelectItem(int i) = 0;
  virtual int ItemCount() const = 0;
  virtual std::string GetItemName(int i) = 0;

 protected:
  std::string FItemType;
  std::unique_ptr<TSourceOptions> FSourceOptions;
};
