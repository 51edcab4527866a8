/*
 * Describes the wrapper by its class, then by the wrapped reader's description.
 */
#include "engine/FilterDataReader.h"

#include "infra/RttiUtil.h"

std::string TFilterDataReader::Describe() const {
  return "FilterDataReader class " + TRttiUtil::ClassNameOf(typeid(*this)) + "\r\n " + FInner->Describe();
}
