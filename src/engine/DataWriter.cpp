/*
 * Describes a writer by class name and description, and counts its columns from GetFieldNames.
 */
#include "engine/DataWriter.h"

#include "infra/RttiUtil.h"

std::string TDataWriter::DescribeWriter() {
  return "DataWriter class " + TRttiUtil::ClassNameOf(typeid(*this)) + "\r\n Desc: " + GetDescription();
}

int TDataWriter::WriteColumnCount() { return static_cast<int>(GetFieldNames().size()); }
