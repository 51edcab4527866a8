/*
 * Holds a destination table's column names, field types, date formats and related settings, and
 * infers types and formats from sample rows. ReadSourceSample fills in "auto detect" date formats.
 * ReadSourceSampleForFieldTypes picks each column's type in the order memo, date, 32-bit integer,
 * 64-bit integer and float, with string as the fallback. ReadSourceSampleForToFile records date
 * and number columns. SetDBType swaps the date parser these use.
 */
#include "engine/TableStruct.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>

#include "infra/Exception.h"
#include "infra/RttiUtil.h"
#include "infra/StrUtil.h"
#include "valueparse/DateFormatParser.h"

namespace {

// Empty and "N/A" values give no evidence about a column's type.
bool IsSkipped(std::string_view value) { return value.empty() || SameText(value, "N/A"); }

// Optional blanks, optional sign, digits; the value of the digits in out.
bool ParseInteger(std::string_view text, int64_t& out) {
  // Only leading blanks are skipped; a trailing blank makes the text fail.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    // The guard keeps value*10+digit at most 2^63, the magnitude of INT64_MIN. So
    // "-9223372036854775808" passes, while the same digits without "-" fail at the next check.
    if (value > (static_cast<uint64_t>(INT64_MAX) + 1 - (c - '0')) / 10) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (!negative && value > static_cast<uint64_t>(INT64_MAX)) return false;
  out = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  return true;
}

// A decimal number with the given separator: sign, digits, fraction, exponent;
// surrounding blanks allowed.
bool IsDecimalNumber(std::string_view text, char separator) {
  // Digits may sit on either side of the separator, so "5.", ".5" and "-1.5e3" pass, while "." and
  // "1e" fail.
  text = Trim(text);
  size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == separator) {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == text.size();
}

// "00100", "-007": a code (a postcode, an account) whose zeros a number
// column would drop.
bool HasLeadingZero(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  // A second digit must follow the zero, so "0" and "0.5" are not codes but "007" is.
  return text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9';
}

// A whole number as a number column keeps it: no leading zero, and within
// 64 bits (a longer one would lose digits as a float).
bool IsKeptInteger(std::string_view text, int64_t& out) { return !HasLeadingZero(text) && ParseInteger(text, out); }

// Sign and digits of any length, with no bound on the value, unlike ParseInteger.
bool IsWholeNumberText(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

char LocaleDecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

// Every tested value passes; empty and "N/A" values are not tested and at
// least one value must be.
template <class Test>
bool AllTested(const TSampleRows& rows, size_t column, Test test) {
  bool tested = false;
  for (auto& row : rows) {
    if (column >= row.size()) continue;
    const std::string& value = row[column];
    if (IsSkipped(value)) continue;
    tested = true;
    if (!test(value)) return false;
  }
  // A column holding only empty or "N/A" values fails every test and stays a string.
  return tested;
}

std::string PositionError(const char* prefix, const std::string& name, size_t position, size_t count) {
  return std::string(prefix) + name + " FieldIndex: " + std::to_string(position) + " > " +
         " Source Column Count: " + std::to_string(count) + " - 1";
}

}  // namespace

TTableStruct::TTableStruct() : FDateParser(std::make_unique<TDateFormatParser>()) {}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
  DateFormats.Clear();
  NullIfs.Clear();
  NumberColumns.clear();
  AllFieldNames.clear();
  AllFieldDBTypes.Clear();
  FieldTypes.clear();
  ColumnNames.clear();
  Schema.clear();
  TableName.clear();
  Keys.clear();
  // LoadType is reset to "Replace" rather than emptied; the date parser and DB type are kept.
  LoadType = "Replace";
}

void TTableStruct::SetDBType(const std::string& kind) {
  // For the same kind, the current parser is kept. An empty kind brings back the generic parser;
  // any other kind creates a parser by a class name built from the kind.
  if (kind == FDBType) return;
  if (kind.empty())
    FDateParser = std::make_unique<TDateFormatParser>();
  else
    FDateParser = TRttiUtil::Create<TDateFormatParser>(KindClassName(kind, "DateFormatParser"));
  FDBType = kind;
}

void TTableStruct::SetColumnNames(const std::vector<std::string>& names) { ColumnNames = names; }

TNameValueList TTableStruct::GetFieldTypeNames() const {
  TNameValueList list;
  for (auto& name : ColumnNames) list.Add(name, std::string(FieldTypeName(FieldTypeOf(name))));
  return list;
}

TFieldType TTableStruct::FieldTypeOf(const std::string& name) const {
  auto it = FieldTypes.find(name);
  return it == FieldTypes.end() ? ftUnknown : it->second;
}

bool TTableStruct::IsDateTimeColumn(const std::string& name) const {
  switch (FieldTypeOf(name)) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset:
      return true;
    default:
      return false;
  }
}

bool TTableStruct::HasAutoDetectFormats() const {
  for (auto& item : DateFormats)
    if (LowerCase(item.second) == "auto detect") return true;
  return false;
}

int TTableStruct::IndexOfColumn(std::string_view name) const {
  for (size_t i = 0; i < ColumnNames.size(); ++i)
    if (ColumnNames[i] == name) return static_cast<int>(i);
  for (size_t i = 0; i < ColumnNames.size(); ++i)
    if (SameText(ColumnNames[i], name)) return static_cast<int>(i);
  return -1;
}

void TTableStruct::ReadSourceSample(const TSampleRows& rows) {
  // Positions come from ColumnNames and are checked against the width of the first sample row.
  if (DateFormats.Empty() || rows.empty()) return;
  size_t count = rows[0].size();
  for (int e = 0; e < DateFormats.Count(); ++e) {
    if (LowerCase(DateFormats.ValueAt(e)) != "auto detect") continue;
    const std::string& name = DateFormats.Name(e);
    int position = IndexOfColumn(name);
    // An auto-detect column that is not among ColumnNames gets the parser's default format.
    if (position < 0) {
      DateFormats.SetValueAt(e, FDateParser->DefaultFormat());
      continue;
    }
    // A column beyond the sample's width is an error rather than a guess; e.g. position 5 with 5
    // values per row throws.
    if (static_cast<size_t>(position) >= count)
      throw EError(PositionError("TTableStruct.ReadSourceSample, FieldName: ", name, position, count));
    DateFormats.SetValueAt(e, FDateParser->DetectColumnFormat(rows, position));
  }
}

namespace {

// The normalised date format of a column, or empty when it holds no dates.
std::string DetectDateFormat(TDateFormatParser& parser, const TSampleRows& rows, int column) {
  std::string format = parser.DetectColumnFormatRaw(rows, column);
  std::string upper = UpperCase(format);
  // An undetectable result, any format containing EXCEL, and yyyymm or yymmdd give no date type,
  // so such columns go on to the number tests.
  if (upper == "CANNOT DETECT" || upper.find("EXCEL") != std::string::npos || format == "yyyymm" || format == "yymmdd")
    return {};
  return parser.TranslateFormat(format);
}

}  // namespace

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows& rows) {
  // Every column starts as ftString, so with no sample rows every type stays string.
  for (auto& name : ColumnNames) FieldTypes[name] = ftString;
  if (rows.empty()) return;
  size_t count = rows[0].size();
  char separator = LocaleDecimalSeparator();
  for (size_t p = 0; p < ColumnNames.size(); ++p) {
    const std::string& name = ColumnNames[p];
    if (p >= count)
      throw EError(PositionError("TTableStruct.ReadSourceSampleForFieldTypes, FieldName: ", name, p, count));
    TFieldType type = ftString;
    bool memo = false;
    for (auto& row : rows)
      if (p < row.size() && Utf8Length(row[p]) > 255) {
        memo = true;
        break;
      }
    int64_t number = 0;
    if (memo) {
      type = ftMemo;
    } else if (std::string format = DetectDateFormat(*FDateParser, rows, static_cast<int>(p)); !format.empty()) {
      // A format with "ff" gives a timestamp, one with "hh" or "mi" a date-time, and any other a
      // date; e.g. "yyyy-mm-dd hh:mi" gives ftDateTime.
      const bool time = format.find("hh") != std::string::npos || format.find("mi") != std::string::npos;
      type = format.find("ff") != std::string::npos ? ftTimeStamp : time ? ftDateTime : ftDate;
    } else if (AllTested(rows, p, [&](const std::string& v) {
                 return IsKeptInteger(v, number) && number >= INT32_MIN && number <= INT32_MAX;
               })) {
      type = ftInteger;
    } else if (AllTested(rows, p, [&](const std::string& v) { return IsKeptInteger(v, number); })) {
      // Integers beyond 32 bits keep their exact value as 64-bit integers.
      type = ftLargeint;
    } else if (AllTested(rows, p, [&](const std::string& v) {
                 // Whole-number text must still fit in 64 bits, so a longer run of digits stays a
                 // string instead of losing digits; other values are checked with the locale's
                 // separator.
                 if (HasLeadingZero(v)) return false;
                 if (IsWholeNumberText(v)) return ParseInteger(v, number);
                 return IsDecimalNumber(v, separator);
               })) {
      type = ftFloat;
    }
    FieldTypes[name] = type;
  }
}

void TTableStruct::ReadSourceSampleForToFile(const TSampleRows& rows) {
  // Earlier date formats and number columns are cleared even when no rows are given.
  DateFormats.Clear();
  NumberColumns.clear();
  if (rows.empty()) return;
  size_t count = rows[0].size();
  for (size_t p = 0; p < ColumnNames.size(); ++p) {
    const std::string& name = ColumnNames[p];
    if (p >= count) throw EError(PositionError("TTableStruct.ReadSourceSampleForToFile, FieldName: ", name, p, count));
    std::string format = DetectDateFormat(*FDateParser, rows, static_cast<int>(p));
    // A date format takes precedence. Otherwise a column whose tested values all parse as
    // '.'-separated numbers is listed, and leading zeros are not rejected here.
    if (!format.empty())
      DateFormats.SetValue(name, format);
    else if (AllTested(rows, p, [](const std::string& v) { return IsDecimalNumber(v, '.'); }))
      NumberColumns.push_back(name);
  }
}
