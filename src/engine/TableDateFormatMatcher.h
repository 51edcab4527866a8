#pragma once
// Date-format matcher of a table destination: a column is a date column when
// the table structure types it as a date/time field.
#include "engine/TableStruct.h"
#include "valueparse/DateFormatMatcher.h"

class TTableDateFormatMatcher : public TDateFormatMatcher {
 public:
  explicit TTableDateFormatMatcher(TTableStruct* tableStruct) : FTableStruct(tableStruct) {}

  TDateFormatParser* GetParser() override { return FTableStruct->DateParser(); }
  std::string Match(int columnIndex, const TDateSampleRows& rows) override {
    return FTableStruct->DateParser()->DetectColumnFormat(rows, columnIndex);
  }
  bool IsEnabled() override { return true; }
  bool IsDateColumn(const std::string& columnName) override { return FTableStruct->IsDateTimeColumn(columnName); }

 private:
  TTableStruct* FTableStruct;
};
