/*
 * Joins the set's own description with that of its single source options, and describes the source
 * side by the source's full name.
 */
#include "engine/SourceSetOptions.h"

TSourceSetOptions::TSourceSetOptions(std::string itemType, std::unique_ptr<TSourceOptions> source)
    : FItemType(std::move(itemType)), FSourceOptions(std::move(source)) {}

std::string TSourceSetOptions::Describe() const {
  return TDataConvertModel::Describe() + "\r\n" + FSourceOptions->Describe();
}

std::string TSourceSetOptions::GetDescription() const { return FSourceOptions->GetSourceName(); }
