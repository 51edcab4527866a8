#pragma once
#include <string>
#include <string_view>

enum TNumberFormat {
  nfUndefined,
  nfNethedland,
  nfBoolean,
  nfHex,
  nfDollar,
  nfNumberInt,
  nfNumberLong,
  nfNormal,
};

std::string_view NumberFormatName(TNumberFormat format);

// Classifies number texts by notation and rewrites them as plain numbers,
// for the database ("DB") or as the user's locale writes them (any other
// target).
class TNumberFormatParser {
 public:
  // The decimal separator of the current LC_NUMERIC locale.
  TNumberFormatParser();
  explicit TNumberFormatParser(char decimalSeparator);

  TNumberFormat Classify(std::string_view value) const;
  // Throws EError for an nfHex value that is not hexadecimal.
  std::string Convert(std::string_view value, TNumberFormat format, std::string_view target) const;
  // Appends the result to out and returns a view of it.
  std::string_view Convert(std::string_view value, TNumberFormat format, std::string_view target,
                           std::string& out) const;

  char DecimalSeparator() const { return FDecimalSeparator; }

 private:
  char FDecimalSeparator;
};
