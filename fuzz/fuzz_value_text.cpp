// Any bytes: the first byte picks a date format option and a decimal
// separator, the rest is one value. Date detection, date formatting for
// SQLite and number classification and conversion must end in a result or
// an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "infra/Exception.h"
#include "valueparse/DateFormatDetector.h"
#include "valueparse/NumberFormatParser.h"
#include "valueparse/SqliteDateFormatParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static TDateFormatDetector detector;
  static TSqliteDateFormatParser parser;
  static const TNumberFormatParser numbers[] = {TNumberFormatParser('.'), TNumberFormatParser(',')};
  const std::uint8_t setting = data[0];
  const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string_view name = detector.Detect(value);
  if (name != TDateFormatDetector::kCannotDetect && TDateFormatDetector::IndexOfFormat(name) < 0) __builtin_trap();

  parser.Reset();
  const auto& formats = parser.SupportedFormats();
  std::string option;
  switch (setting & 3) {
    case 0:
      option = std::string(TDateFormatParser::kAutoDetect);
      break;
    case 1:
      option = std::string(TDateFormatParser::kDetectPerRecord);
      break;
    default:
      option = formats.empty() ? std::string() : formats[(setting >> 2) % formats.size()];
  }
  try {
    (void)parser.FormatValue(value, option);
    (void)parser.FormatValue(value, option);  // a second value after the first taught the parser
  } catch (const EError&) {
  }

  const TNumberFormatParser& number = numbers[(setting >> 7) & 1];
  const TNumberFormat format = number.Classify(value);
  for (const char* target : {"DB", ""}) {
    try {
      (void)number.Convert(value, format, target);
    } catch (const EError&) {
    }
  }
  return 0;
}
