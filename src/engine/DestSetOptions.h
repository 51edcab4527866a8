#pragma once
// The destination side of a session: the item type and one destination
// options object created for it by the session object factory.
#include <memory>
#include <string>

#include "engine/DataConvertModel.h"
#include "engine/DestOptions.h"

class TDestSetOptions : public TDataConvertModel {
 public:
  TDestSetOptions(std::string itemType, std::unique_ptr<TDestOptions> dest);

  const std::string& ItemType() const { return FItemType; }
  TDestOptions* DestOptions() const { return FDestOptions.get(); }
  std::string Describe() const override;
  // The destination's description ("To : ..." of the session).
  std::string GetDescription() const;

 protected:
  std::string FItemType;
  std::unique_ptr<TDestOptions> FDestOptions;
};
