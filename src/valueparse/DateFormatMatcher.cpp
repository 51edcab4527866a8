/*
 * MatchFormat checks the enabled flag, the column's date test and the parser, then Match hands the
 * sample rows and column index to the parser's detection.
 */
#include "valueparse/DateFormatMatcher.h"

std::string TDateFormatMatcher::Match(int columnIndex, const TDateSampleRows& rows) {
  TDateFormatParser* parser = GetParser();
  return parser ? parser->DetectColumnFormat(rows, columnIndex) : std::string();
}

std::string TDateFormatMatcher::MatchFormat(const std::string& columnName, int columnIndex,
                                            const TDateSampleRows& rows) {
  if (!IsEnabled() || !IsDateColumn(columnName) || !GetParser()) return {};
  return Match(columnIndex, rows);
}
