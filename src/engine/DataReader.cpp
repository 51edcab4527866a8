/*
 * Default behaviour of the reader contract: record number and header come from the protected
 * fields, and each open variant simply calls Open.
 */
#include "engine/DataReader.h"

#include "infra/RttiUtil.h"

int64_t TDataReader::RecNo() const { return FRecNo; }

std::string TDataReader::GetPositionText() const { return " Row " + std::to_string(RecNo()); }

bool TDataReader::HasHeader() const { return FHeader; }

std::string TDataReader::Describe() const {
  return "DataReader class " + TRttiUtil::ClassNameOf(typeid(*this)) + "\r\n Desc: " + GetDescription();
}

void TDataReader::OpenFirst() { Open(); }

void TDataReader::OpenForSample(int) { Open(); }

// No transformation by default, so the converter writes the raw value.
std::string_view TDataReader::FilteredValue(int i) { return GetValue(i); }

bool TDataReader::RowCountUnknown() const { return false; }
