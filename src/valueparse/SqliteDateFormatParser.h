#pragma once
#include "valueparse/DateFormatParser.h"

// Writes dates the way the SQLite destination stores them:
// "yyyy-m-d h:m:s.f" from the parts the value has, without padding.
class TSqliteDateFormatParser : public TDateFormatParser {
 public:
  using TDateFormatParser::TDateFormatParser;

  void InitSupportedFormats() override;
  void ConvertKnownFormat() override;
  void AfterConvert() override;

 private:
  std::string FOriginal;  // the value before its local words were replaced
};
