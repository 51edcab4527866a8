#pragma once
#include <string>

#include "valueparse/DateFormatParser.h"

// Decides for a destination column whether and how its date format is
// detected from the sample rows.
class TDateFormatMatcher {
 public:
  virtual ~TDateFormatMatcher() = default;

  virtual TDateFormatParser* GetParser() = 0;
  // The parser's column detection.
  virtual std::string Match(int columnIndex, const TDateSampleRows& rows);
  virtual bool IsEnabled() = 0;
  virtual bool IsDateColumn(const std::string& columnName) = 0;

  // Empty unless enabled, a date column and a parser exists.
  std::string MatchFormat(const std::string& columnName, int columnIndex, const TDateSampleRows& rows);
};
