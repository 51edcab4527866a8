/*
 * Reads the current locale's AM/PM strings and its short and long month names through nl_langinfo,
 * converting them to UTF-8 when the locale codeset is neither UTF-8 nor ASCII. Prepare then
 * records whether those words are already English and keeps lower-case forms of the long names.
 * The translation methods rewrite values in place, replacing only the first occurrence of each
 * local word, and MonthNameToNumber turns a month word into its number.
 */
#include "valueparse/DateLocaleTranslator.h"

#include <langinfo.h>

#include "infra/CodePage.h"
#include "valueparse/ValueText.h"

namespace {

const std::array<std::string_view, 12> kEnglishLong = {"january",   "february", "march",    "april",
                                                       "may",       "june",     "july",     "august",
                                                       "september", "october",  "november", "december"};

// The locale's words come in its own codeset; values are UTF-8.
std::string LangInfo(nl_item item, const std::string& codeset) {
  // nl_langinfo reads the locale currently in force, so the words reflect the locale at
  // construction time.
  const char* s = nl_langinfo(item);
  std::string word = s ? std::string(s) : std::string();
  if (codeset.empty()) return word;
  // Words that are pure ASCII read the same in UTF-8, so only words containing a high byte are
  // converted.
  for (char c : word)
    if (static_cast<unsigned char>(c) >= 0x80) return ConvertEncoding(word, codeset.c_str(), "UTF-8");
  return word;
}

// "" when the current LC_CTYPE codeset needs no conversion to UTF-8.
std::string LocaleCodeset() {
  const char* s = nl_langinfo(CODESET);
  const std::string codeset = s ? s : "";
  // "ANSI_X3.4-1968" is the name glibc reports for ASCII, which is already valid UTF-8.
  if (codeset.empty() || valuetext::SameText(codeset, "UTF-8") || valuetext::SameText(codeset, "UTF8") ||
      valuetext::SameText(codeset, "ANSI_X3.4-1968"))
    return {};
  return codeset;
}

// Strips at most one trailing dot, so "Feb." becomes "Feb".
std::string_view WithoutDot(std::string_view s) {
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return s;
}

}  // namespace

// Lower-case English abbreviations; index 0 is January.
const TDateLocaleTranslator::TMonths& TDateLocaleTranslator::EnglishMonths() {
  static const TMonths kMonths = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  return kMonths;
}

TDateLocaleTranslator::TDateLocaleTranslator() {
  static const nl_item kShort[] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                   ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  static const nl_item kLong[] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                  MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
  const std::string codeset = LocaleCodeset();
  FAm = LangInfo(AM_STR, codeset);
  FPm = LangInfo(PM_STR, codeset);
  for (int i = 0; i < 12; ++i) {
    FShortMonths[i] = LangInfo(kShort[i], codeset);
    FLongMonths[i] = LangInfo(kLong[i], codeset);
  }
  Prepare();
}

TDateLocaleTranslator::TDateLocaleTranslator(std::string am, std::string pm, TMonths shortMonths, TMonths longMonths)
    : FAm(std::move(am)), FPm(std::move(pm)), FShortMonths(std::move(shortMonths)), FLongMonths(std::move(longMonths)) {
  Prepare();
}

void TDateLocaleTranslator::Prepare() {
  // AM/PM counts as English only when it is exactly "AM"/"PM" or empty, since an empty word has
  // nothing to replace.
  FAmPmIsEnglish = (FAm.empty() || FAm == "AM") && (FPm.empty() || FPm == "PM");
  FMonthsAreEnglish = true;
  for (int i = 0; i < 12; ++i) {
    // Abbreviations are compared ignoring case, and an empty one does not spoil the result.
    if (!FShortMonths[i].empty() && !valuetext::SameText(FShortMonths[i], EnglishMonths()[i]))
      FMonthsAreEnglish = false;
    FLongLower[i] = valuetext::LowerCase(WithoutDot(FLongMonths[i]));
    // Keeps the long name as it reads after local abbreviations are replaced, so a value already
    // partly translated still matches.
    FLongTranslated[i] = valuetext::LowerCase(WithoutDot(LocalMonthToEnglish(FLongMonths[i])));
  }
}

bool TDateLocaleTranslator::HasLocalAmPm(std::string_view value) const {
  return (!FAm.empty() && value.find(FAm) != std::string_view::npos) ||
         (!FPm.empty() && value.find(FPm) != std::string_view::npos);
}

void TDateLocaleTranslator::LocalAmPmToEnglishInPlace(std::string& value) const {
  // Only the first occurrence of each designator is replaced.
  valuetext::ReplaceFirst(value, FAm, "AM");
  valuetext::ReplaceFirst(value, FPm, "PM");
}

std::string TDateLocaleTranslator::LocalAmPmToEnglish(std::string_view value) const {
  std::string s(value);
  LocalAmPmToEnglishInPlace(s);
  return s;
}

bool TDateLocaleTranslator::HasLocalMonthName(std::string_view value) const {
  for (const auto& m : FShortMonths)
    if (!m.empty() && value.find(m) != std::string_view::npos) return true;
  return false;
}

void TDateLocaleTranslator::LocalMonthToEnglishInPlace(std::string& value) const {
  // Replaces, in calendar order, the first occurrence of each local abbreviation with its English
  // one.
  for (int i = 0; i < 12; ++i) valuetext::ReplaceFirst(value, FShortMonths[i], EnglishMonths()[i]);
}

std::string TDateLocaleTranslator::LocalMonthToEnglish(std::string_view value) const {
  std::string s(value);
  LocalMonthToEnglishInPlace(s);
  return s;
}

std::string TDateLocaleTranslator::MonthNameToNumber(std::string_view text) const {
  std::string s = LocalMonthToEnglish(text);
  for (char& c : s) c = valuetext::Lower(c);
  const std::string_view word = WithoutDot(s);
  // A whole month name, abbreviated or not, is that month.
  for (int i = 0; i < 12; ++i) {
    // At least three letters must prefix an English name: "feb" and "sept" give "2" and "9", while
    // "ma" matches nothing here.
    if (word.size() >= 3 && kEnglishLong[i].starts_with(word)) return std::to_string(i + 1);
    if (!FLongLower[i].empty() && (word == FLongLower[i] || word == FLongTranslated[i])) return std::to_string(i + 1);
  }
  // When the text is not a single month word, each English abbreviation is replaced by its number,
  // so "12-feb-2020" becomes "12-2-2020".
  for (int i = 0; i < 12; ++i) valuetext::ReplaceFirst(s, EnglishMonths()[i], std::to_string(i + 1));
  return s;
}
