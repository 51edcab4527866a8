#pragma once
#include <array>
#include <string>
#include <string_view>

// Maps the locale's AM/PM designators and month names to English, and month
// words to month numbers.
class TDateLocaleTranslator {
 public:
  using TMonths = std::array<std::string, 12>;

  // From the current LC_TIME locale.
  TDateLocaleTranslator();
  // Explicit words, e.g. to stand for a locale that is not installed.
  TDateLocaleTranslator(std::string am, std::string pm, TMonths shortMonths, TMonths longMonths = {});

  bool HasLocalAmPm(std::string_view value) const;
  std::string LocalAmPmToEnglish(std::string_view value) const;
  bool HasLocalMonthName(std::string_view value) const;
  std::string LocalMonthToEnglish(std::string_view value) const;
  // "feb", "February", "Feb." and the locale's own names give "2"; other
  // texts get each English abbreviation replaced by its number.
  std::string MonthNameToNumber(std::string_view text) const;

  void LocalAmPmToEnglishInPlace(std::string& value) const;
  void LocalMonthToEnglishInPlace(std::string& value) const;
  // True when translating could change nothing that matters (the locale's
  // words are the English ones, up to letter case for months).
  bool AmPmIsEnglish() const { return FAmPmIsEnglish; }
  bool MonthsAreEnglish() const { return FMonthsAreEnglish; }

  const std::string& LocalAm() const { return FAm; }
  const std::string& LocalPm() const { return FPm; }
  const TMonths& LocalMonths() const { return FShortMonths; }
  static const TMonths& EnglishMonths();

 private:
  void Prepare();

  std::string FAm, FPm;
  TMonths FShortMonths;
  TMonths FLongMonths;
  TMonths FLongLower;       // the locale's full names in lower case
  TMonths FLongTranslated;  // the same after LocalMonthToEnglish, lower case
  bool FAmPmIsEnglish = true;
  bool FMonthsAreEnglish = true;
};
