/*
 * Asks the parser for a column's raw detected format, drops undetectable, Excel and "yyyymm"
 * results, and translates the rest.
 */
#include "valueparse/FileDateFormatMatcher.h"

#include "valueparse/ValueText.h"

std::string TFileDateFormatMatcher::Match(int columnIndex, const TDateSampleRows& rows) {
  if (!FParser) return {};
  std::string format = FParser->DetectColumnFormatRaw(rows, columnIndex);
  if (valuetext::SameText(format, "Cannot Detect") || valuetext::ContainsText(format, "EXCEL") || format == "yyyymm")
    return {};
  return FParser->TranslateFormat(format);
}
