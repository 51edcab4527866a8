/*
 * Detects, names and converts date values against the shared format table. EnsureInit builds the
 * format names lazily: the auto-detect name first, then each table name passed through
 * TranslateFormat, plus a map from translated names back to table names so an option in either
 * form resolves. FormatValue resolves an option once into a table index or into per-record
 * detection, copies the value into FValue and converts it through the ConvertKnownFormat hook or
 * as an Excel serial. It then runs AfterConvert and appends FValue to the caller's string.
 * ParseDateTime instead splits a matched value into its parts and fills a TDateTime.
 */
#include "valueparse/DateFormatParser.h"

#include <langinfo.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "infra/Exception.h"
#include "valueparse/DateFormatTable.h"
#include "valueparse/ValueText.h"

namespace {

// Reads the current LC_NUMERIC radix character, falling back to '.' when the locale gives none. It
// is read once per parser, in the constructor.
char LocaleDecimalSeparator() {
  const char* s = nl_langinfo(RADIXCHAR);
  return s && *s ? *s : '.';
}

// Parses the whole string as an integer. Empty text, a lone sign, trailing characters or a value
// outside int range all give false.
bool ToInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A number the way the user's locale writes it: sign, digits, the decimal
// separator, an exponent. Anything else reads as unreadable.
bool ReadLocaleNumber(std::string_view s, char separator, double& out) {
  s = valuetext::Trim(s);
  char buf[64];
  // The copy into buf never grows past the input, since each character consumed adds at most one.
  // Rejecting inputs of 64 characters or more therefore keeps it in bounds.
  if (s.empty() || s.size() >= sizeof buf) return false;
  std::size_t i = 0, n = 0, digits = 0;
  auto take = [&](char c) { buf[n++] = c; };
  if (s[i] == '+' || s[i] == '-') take(s[i++]);
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') take(s[i++]), ++digits;
  if (i < s.size() && s[i] == separator) {
    // The locale separator is rewritten to '.', the only separator from_chars accepts. With ',' as
    // separator, "-1,5E2" is copied as "-1.5E2" and reads as -150.
    take('.');
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') take(s[i++]), ++digits;
  }
  // At least one digit is needed before or after the separator, so ".5" and "5." pass but "+" or a
  // lone separator do not. An exponent must have digits of its own.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    take(s[i++]);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) take(s[i++]);
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') take(s[i++]), ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars accepts no leading plus, so the plus is skipped after validation.
  const char* start = buf[0] == '+' ? buf + 1 : buf;
  auto [p, ec] = std::from_chars(start, buf + n, out);
  return ec == std::errc() && p == buf + n;
}

std::string DateError(std::string_view value) {
  return "Invalid argument to date encode: \"" + std::string(value) + "\"";
}

}  // namespace

TDateFormatParser::TDateFormatParser() : TDateFormatParser(TDateLocaleTranslator()) {}

TDateFormatParser::TDateFormatParser(TDateLocaleTranslator translator)
    : FTranslator(std::move(translator)),
      FDecimalSeparator(LocaleDecimalSeparator()),
      FMatchData(TDateFormatTable::Instance().NewMatchData()) {
  // The three per-format arrays are sized to the table once, so any table index can be used on
  // them directly.
  const int n = TDateFormatTable::Instance().Count();
  FSupported.assign(static_cast<std::size_t>(n), 0);
  FAmPmCache.assign(static_cast<std::size_t>(n), 0);
  FMonthCache.assign(static_cast<std::size_t>(n), 0);
}

TDateFormatParser::~TDateFormatParser() { TDateFormatTable::FreeMatchData(FMatchData); }

void TDateFormatParser::EnsureInit() {
  if (FInitialised) return;
  // The flag is set before the work, so a call back into EnsureInit from InitSupportedFormats
  // returns at once instead of recursing.
  FInitialised = true;
  InitSupportedFormats();
  const auto& table = TDateFormatTable::Instance();
  FFormatNames.clear();
  FFormatNames.emplace_back(kAutoDetect);
  for (const auto& e : table.Entries()) {
    std::string translated = TranslateFormat(e.Name);
    // Only names that translation changes are mapped back; any other name is already a table name.
    if (translated != e.Name) FTranslatedToName[translated] = e.Name;
    FFormatNames.push_back(std::move(translated));
  }
}

// These hooks have empty bodies here. As written, a format counts as supported only once
// AddSupportedFormat marks it, and for a supported format FormatValue leaves the text unchanged.
void TDateFormatParser::InitSupportedFormats() {}

void TDateFormatParser::ConvertKnownFormat() {}

void TDateFormatParser::AfterConvert() {}

std::string TDateFormatParser::TranslateFormat(std::string_view format) { return std::string(format); }

std::string TDateFormatParser::TranslateDetectedFormat(std::string_view format) { return std::string(format); }

std::string TDateFormatParser::DetectAndTranslate(std::string_view value) {
  std::string_view detected = FDetector.Detect(value);
  // An undetectable value falls back to the translated default format name.
  if (valuetext::SameText(detected, kCannotDetect)) return DefaultFormat();
  return TranslateFormat(detected);
}

void TDateFormatParser::AddSupportedFormat(std::string_view format) {
  int i = TDateFormatTable::Instance().IndexOf(format);
  // Unknown names and repeats are ignored, so FSupportedNames lists each format once, in the order
  // it was first added.
  if (i < 0 || FSupported[static_cast<std::size_t>(i)]) return;
  FSupported[static_cast<std::size_t>(i)] = 1;
  FSupportedNames.emplace_back(format);
}

bool TDateFormatParser::IsSupported(std::string_view format) {
  EnsureInit();
  int i = TDateFormatTable::Instance().IndexOf(format);
  return i >= 0 && FSupported[static_cast<std::size_t>(i)];
}

const std::vector<std::string>& TDateFormatParser::SupportedFormats() {
  EnsureInit();
  return FSupportedNames;
}

const std::vector<std::string>& TDateFormatParser::FormatNames() {
  EnsureInit();
  return FFormatNames;
}

const std::vector<std::pair<std::string, std::string>>& TDateFormatParser::BuildingBlocks() const {
  return TDateFormatTable::Instance().BuildingBlocks();
}

std::string TDateFormatParser::DefaultFormat() { return TranslateFormat(kDefaultFormatName); }

// Clears the per-format locale caches and the last value's state, so the next value's localisation
// scans its text again.
void TDateFormatParser::Reset() {
  std::fill(FAmPmCache.begin(), FAmPmCache.end(), 0);
  std::fill(FMonthCache.begin(), FMonthCache.end(), 0);
  FFormatIndex = -1;
  FFormat = {};
  FValue.clear();
}

std::string TDateFormatParser::DetectColumnFormat(const TDateSampleRows& rows, int column) {
  std::string def = DefaultFormat();
  // Empty rows, a negative column, or a first row too short for the column give the default
  // format. Shorter rows, empty cells and N/A are skipped, and each later detection replaces the
  // earlier one, so the last usable value decides: for a column holding A, B and N/A, the answer
  // is B's format.
  if (rows.empty() || column < 0 || rows.front().size() <= static_cast<std::size_t>(column)) return def;
  std::string_view result = kCannotDetect;
  for (const auto& row : rows) {
    if (row.size() <= static_cast<std::size_t>(column)) continue;
    const std::string& v = row[static_cast<std::size_t>(column)];
    if (v.empty() || valuetext::SameText(v, "N/A")) continue;
    std::fill(FAmPmCache.begin(), FAmPmCache.end(), 0);
    std::fill(FMonthCache.begin(), FMonthCache.end(), 0);
    result = FDetector.Detect(v);
  }
  if (valuetext::SameText(result, kCannotDetect)) return def;
  return TranslateFormat(result);
}

std::string TDateFormatParser::DetectColumnFormatRaw(const TDateSampleRows& rows, int column) {
  // Unlike DetectColumnFormat, this keeps N/A cells and makes no first-row check. It returns the
  // untranslated name, or the upper-case CANNOT DETECT.
  std::string_view result = "CANNOT DETECT";
  if (column < 0) return std::string(result);
  for (const auto& row : rows) {
    if (row.size() <= static_cast<std::size_t>(column)) continue;
    const std::string& v = row[static_cast<std::size_t>(column)];
    if (v.empty()) continue;
    std::fill(FAmPmCache.begin(), FAmPmCache.end(), 0);
    std::fill(FMonthCache.begin(), FMonthCache.end(), 0);
    result = FDetector.Detect(v);
  }
  return std::string(result);
}

const TDateFormatParser::TResolvedOption& TDateFormatParser::ResolveOption(std::string_view option) {
  // Resolved options are kept in a small list searched linearly, and the list is emptied once it
  // holds 32. push_back may move the list, so the returned reference is good only until the next
  // new option is resolved.
  for (const auto& r : FResolved)
    if (r.Option == option) return r;
  EnsureInit();
  if (FResolved.size() >= 32) FResolved.clear();
  TResolvedOption r;
  r.Option.assign(option);
  // The per-record option stores no index. Any other option is looked up as a translated name
  // first, then as a table name; an unknown name stores whatever IndexOf returns for it.
  r.PerRecord = valuetext::SameText(option, kDetectPerRecord);
  if (!r.PerRecord) {
    std::string_view name = option;
    auto it = FTranslatedToName.find(r.Option);
    if (it != FTranslatedToName.end()) name = it->second;
    r.Index = TDateFormatTable::Instance().IndexOf(name);
  }
  FResolved.push_back(std::move(r));
  return FResolved.back();
}

std::string TDateFormatParser::FormatValue(std::string_view value, std::string_view formatOption) {
  std::string out;
  FormatValue(value, formatOption, out);
  return out;
}

std::string_view TDateFormatParser::FormatValue(std::string_view value, std::string_view formatOption,
                                                std::string& out) {
  // Appends to out and returns a view of just the appended part, so one string can collect many
  // values. The view becomes invalid once out grows again. Empty input appends nothing and leaves
  // the previous value's state in place.
  const std::size_t start = out.size();
  if (value.empty()) return {};
  const TResolvedOption& option = ResolveOption(formatOption);
  if (FFormatOption != formatOption) FFormatOption.assign(formatOption);
  // Per-record detection finds the index from this value. A fixed option uses its resolved index
  // without matching the value against it.
  FFormatIndex = option.PerRecord ? FDetector.DetectIndex(value) : option.Index;
  FValue.assign(value);
  if (FFormatIndex >= 0) {
    const auto& e = TDateFormatTable::Instance().Entry(FFormatIndex);
    FFormat = e.Name;
    // Supported formats go to the conversion hook, and an unsupported Excel format is rewritten
    // from its serial number. Any other format, and an unmatched value, keep the original text,
    // which AfterConvert still sees.
    if (FSupported[static_cast<std::size_t>(FFormatIndex)])
      ConvertKnownFormat();
    else if (e.IsExcel)
      WriteExcelValue();
  } else {
    FFormat = {};
  }
  AfterConvert();
  out.append(FValue);
  return std::string_view(out).substr(start);
}

void TDateFormatParser::WriteExcelValue() {
  double serial = 0;
  // Unreadable text counts as serial 0. A serial the calendar cannot hold returns with FValue
  // untouched.
  if (!ReadLocaleNumber(FValue, FDecimalSeparator, serial)) serial = 0;
  TDateTime dt;
  if (!TDateTime::FromSerial(serial, dt)) return;  // beyond the calendar: keep the text
  char buf[32];
  int n;
  // The output shape depends on the text. With '.' as separator, 0.5 is below 1 and gives only a
  // time, 45000.25 gives a date and time, and 45000 gives a date.
  if (serial < 1)
    n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", dt.Hour, dt.Minute, dt.Second);
  else if (FValue.find(FDecimalSeparator) != std::string::npos)
    n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.Year, dt.Month, dt.Day, dt.Hour, dt.Minute,
                      dt.Second);
  else
    n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", dt.Year, dt.Month, dt.Day);
  FValue.assign(buf, static_cast<std::size_t>(n));
}

void TDateFormatParser::LocaliseValue() {
  const auto& e = TDateFormatTable::Instance().Entry(FFormatIndex);
  const auto i = static_cast<std::size_t>(FFormatIndex);
  // The caches remember, per format, that a value already needed translating, so later values of
  // that format skip the HasLocalAmPm or HasLocalMonthName scan. DetectColumnFormat and Reset
  // clear them.
  if (e.HasAm && !FTranslator.AmPmIsEnglish() && (FAmPmCache[i] || FTranslator.HasLocalAmPm(FValue))) {
    FAmPmCache[i] = 1;
    FTranslator.LocalAmPmToEnglishInPlace(FValue);
  }
  if (e.HasMon && !FTranslator.MonthsAreEnglish() && (FMonthCache[i] || FTranslator.HasLocalMonthName(FValue))) {
    FMonthCache[i] = 1;
    FTranslator.LocalMonthToEnglishInPlace(FValue);
  }
}

bool TDateFormatParser::CollectParts(int index, std::string_view text, TDateParts& p) {
  const auto& table = TDateFormatTable::Instance();
  if (!table.Match(index, text, FMatchData)) return false;
  const auto& e = table.Entry(index);
  // Each part ends up as a view into text or into one of p's own strings, so text must outlive any
  // use of p.
  p.Year = p.Month = p.Day = p.Hour = p.Minute = p.Second = p.Fraction = p.Designator = {};
  std::string_view century, year2;
  for (std::size_t g = 0; g < e.Roles.size(); ++g) {
    std::string_view t = valuetext::Trim(TDateFormatTable::Group(FMatchData, text, g + 1));
    // The first non-empty group of each role wins; an empty group leaves the slot open for a later
    // one.
    auto first = [&](std::string_view& slot) {
      if (slot.empty()) slot = t;
    };
    switch (e.Roles[g]) {
      case TDateRole::Year4:
        first(p.Year);
        break;
      case TDateRole::Year2:
        first(year2);
        break;
      case TDateRole::Century:
        first(century);
        break;
      case TDateRole::MonthNumber:
        first(p.Month);
        break;
      case TDateRole::MonthWord:
        if (p.Month.empty() && !t.empty()) {
          // A month word becomes the translator's month number, held in p.MonthText so that
          // p.Month can view it.
          p.MonthText = FTranslator.MonthNameToNumber(t);
          p.Month = p.MonthText;
        }
        break;
      case TDateRole::Day:
        first(p.Day);
        break;
      case TDateRole::Hour:
        first(p.Hour);
        break;  // a zone's hour follows the time's
      case TDateRole::Minute:
        first(p.Minute);
        break;
      case TDateRole::Second:
        first(p.Second);
        break;
      case TDateRole::Fraction:
        first(p.Fraction);
        break;
      case TDateRole::Designator:
        first(p.Designator);
        break;
      case TDateRole::None:
        break;
    }
  }
  if (p.Year.empty() && !year2.empty()) {
    // A two-digit year takes its century group, or 20 when there is none. So 07 with no century
    // becomes 2007, and 19 with century 18 becomes 1819.
    p.YearText.assign(century.empty() ? std::string_view("20") : century);
    p.YearText.append(year2);
    p.Year = p.YearText;
  }
  // 1 PM to 11 PM move to 13 to 23, 12 AM is the start of the day.
  if (!p.Designator.empty() && !p.Hour.empty()) {
    // The designator is translated to English first, so local AM/PM words shift the hour too. Any
    // other word leaves the hour alone.
    std::string word(p.Designator);
    FTranslator.LocalAmPmToEnglishInPlace(word);
    const bool pm = valuetext::SameText(word, "PM");
    const bool am = valuetext::SameText(word, "AM");
    int hour = 0;
    if ((pm || am) && ToInt(p.Hour, hour)) {
      int shifted = hour;
      // The shifted hour keeps the hour text's width: 03 PM gives 15, 3 PM gives 15, 12 AM gives
      // 00, and 12 PM stays 12.
      if (pm && hour >= 1 && hour <= 11) shifted = hour + 12;
      if (am && hour == 12) shifted = 0;
      if (shifted != hour) {
        char buf[8];
        int n = std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(p.Hour.size()), shifted);
        p.HourText.assign(buf, static_cast<std::size_t>(n));
        p.Hour = p.HourText;
      }
    }
  }
  return true;
}

TDateTime TDateFormatParser::ParseDateTime(std::string_view value, std::string_view format) {
  EnsureInit();
  TDateTime dt;
  // The format may be given as a table name or as a translated one. An unknown name, or text that
  // does not match, returns a default TDateTime without throwing.
  int index = TDateFormatTable::Instance().IndexOf(format);
  if (index < 0) {
    auto it = FTranslatedToName.find(std::string(format));
    if (it != FTranslatedToName.end()) index = TDateFormatTable::Instance().IndexOf(it->second);
  }
  TDateParts p;
  if (index < 0 || !CollectParts(index, value, p)) return dt;
  auto read = [&](std::string_view text, int& slot) {
    if (text.empty()) return;
    // A present part that is not a plain integer throws, with the whole value in the message.
    // Absent parts keep TDateTime's defaults.
    if (!ToInt(text, slot)) throw EError(DateError(value));
  };
  read(p.Year, dt.Year);
  read(p.Month, dt.Month);
  read(p.Day, dt.Day);
  read(p.Hour, dt.Hour);
  read(p.Minute, dt.Minute);
  read(p.Second, dt.Second);
  read(p.Fraction, dt.MilliSecond);
  // A date that parsed but fails IsValid throws the same error.
  if (!dt.IsValid()) throw EError(DateError(value));
  return dt;
}
