/*
 * Delegates both descriptions to the owned destination options, which must not be null when
 * Describe or GetDescription runs.
 */
#include "engine/DestSetOptions.h"

TDestSetOptions::TDestSetOptions(std::string itemType, std::unique_ptr<TDestOptions> dest)
    : FItemType(std::move(itemType)), FDestOptions(std::move(dest)) {}

std::string TDestSetOptions::Describe() const {
  return TDataConvertModel::Describe() + "\r\n" + FDestOptions->Describe();
}

std::string TDestSetOptions::GetDescription() const { return FDestOptions->GetDestDescription(); }
