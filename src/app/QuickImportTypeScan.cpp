/*
 * Infers a type for each column from text values. Each column's TStats starts as possibly integer,
 * number, boolean and date, and Observe drops each possibility at the first value that contradicts
 * it, so a single pass decides whatever the order of values. Columns from readers and from
 * ColumnIndex meet by lower-case name. Result then picks, in this order, BOOLEAN, INTEGER, REAL, a
 * date type from the one format every value matched, and otherwise TEXT.
 */
#include "app/QuickImportTypeScan.h"

#include <charconv>

#include "engine/DataReader.h"
#include "infra/StrUtil.h"
#include "valueparse/DateFormatDetector.h"
#include "valueparse/DateFormatParser.h"

namespace {

// The JSON grammar of numbers: no "+", no leading zeros; so a string such as
// "007" or a postcode keeps its digits as TEXT.
std::size_t IntegerPart(std::string_view v, std::size_t i) {
  // Returns the position after the integer part, or npos when no digit starts it. A leading zero
  // ends the part, so "007" stops at 1 and is neither integer nor number.
  if (i < v.size() && v[i] == '-') ++i;
  if (i >= v.size() || v[i] < '0' || v[i] > '9') return std::string_view::npos;
  if (v[i] == '0') return i + 1;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
  return i;
}

// An integer that fits 64 bits; a longer one would lose digits as INTEGER or REAL.
bool IsInteger(std::string_view v) {
  // "9223372036854775808" fits the grammar but overflows from_chars, so it is not an integer.
  if (IntegerPart(v, 0) != v.size()) return false;
  std::int64_t n = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

bool IsNumber(std::string_view v) {
  std::size_t i = IntegerPart(v, 0);
  if (i == std::string_view::npos) return false;
  // An integer too long for 64 bits is no REAL either.
  if (i == v.size()) return IsInteger(v);
  if (v[i] == '.') {
    const std::size_t digits = ++i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i == digits) return false;
  }
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i == digits) return false;
  }
  return i == v.size();
}

bool IsUsableDateFormat(std::string_view name) {
  // Formats whose names contain "excel", and the yyyymm and yymmdd formats, are never used as a
  // column's date format.
  return !ContainsText(name, "excel") && name != "yyyymm" && name != "yymmdd";
}

}  // namespace

TQuickImportTypeScan::TQuickImportTypeScan() : FDetector(std::make_unique<TDateFormatDetector>()) {}
TQuickImportTypeScan::~TQuickImportTypeScan() = default;

void TQuickImportTypeScan::Observe(TStats& s, std::string_view v) {
  // Empty text and the word null are no evidence; a column of only these keeps Values at 0 and
  // becomes TEXT.
  if (v.empty() || v == "null") return;
  ++s.Values;
  if (s.Integer && !IsInteger(v)) s.Integer = false;
  // Number is tested only once Integer has failed, since every integer passes IsNumber.
  if (!s.Integer && s.Number && !IsNumber(v)) s.Number = false;
  if (s.Boolean && v != "true" && v != "false") s.Boolean = false;
  // -1 is final, and columns with a given format start at -1, so detection never runs for them.
  if (s.DateIndex == -1) return;
  // Numbers are numbers here, whatever digits they hold.
  if (s.Number || s.Boolean) {
    s.DateIndex = -1;
    return;
  }
  // Every value must match the same detected format index; one mismatch, or an unusable format,
  // rules out a date for good.
  const int index = FDetector->DetectIndex(v);
  if (index < 0 || (s.DateIndex >= 0 && index != s.DateIndex) ||
      !IsUsableDateFormat(TDateFormatDetector::FormatName(index)))
    s.DateIndex = -1;
  else
    s.DateIndex = index;
}

void TQuickImportTypeScan::MapColumns(TDataReader& reader, std::vector<int>& map) {
  const int count = reader.ColumnCount();
  while (static_cast<int>(map.size()) < count) {
    std::string name = reader.GetColumnName(static_cast<int>(map.size()));
    // The first spelling seen is kept as the column's name; later spellings differing only in case
    // reuse its stats.
    const auto [it, added] = FIndexByLowerName.emplace(LowerCase(name), static_cast<int>(FColumns.size()));
    if (added) {
      TStats s;
      // A column whose date format was given never gets a detected date; its type comes from the
      // other tests.
      for (const std::string& known : KnownDateColumns)
        if (known == it->first) s.DateIndex = -1;
      s.Name = std::move(name);
      FColumns.push_back(std::move(s));
    }
    map.push_back(it->second);
  }
}

int TQuickImportTypeScan::ColumnIndex(const std::string& name) {
  const auto [it, added] = FIndexByLowerName.emplace(LowerCase(name), static_cast<int>(FColumns.size()));
  if (added) {
    TStats s;
    for (const std::string& known : KnownDateColumns)
      if (known == it->first) s.DateIndex = -1;
    s.Name = name;
    FColumns.push_back(std::move(s));
  }
  return it->second;
}

void TQuickImportTypeScan::Scan(TDataReader& reader) {
  std::vector<int> map;
  while (reader.HasNext()) {
    // The map is extended before each record because the reader may add columns as it goes.
    MapColumns(reader, map);
    const int count = static_cast<int>(map.size());
    for (int i = 0; i < count; ++i) Observe(FColumns[map[i]], reader.GetValue(i));
    if (OnRecord) OnRecord();
    ++FRecords;
    // Progress is reported once every 1024 records.
    if (OnProgress && (FRecords & 1023) == 0) OnProgress(FRecords);
    reader.Next();
  }
  // The map is extended once more after the last record, so columns reported only at the end still
  // appear in Result.
  MapColumns(reader, map);
}

std::vector<TScannedColumn> TQuickImportTypeScan::Result() const {
  std::vector<TScannedColumn> out;
  TDateFormatParser parser;
  for (const TStats& s : FColumns) {
    TScannedColumn c;
    c.Name = s.Name;
    if (s.Values == 0) {
      c.Type = "TEXT";
    } else if (s.Boolean) {
      c.Type = "BOOLEAN";
    } else if (s.Integer) {
      c.Type = "INTEGER";
    } else if (s.Number) {
      c.Type = "REAL";
    } else if (s.DateIndex >= 0) {
      c.DateFormat = parser.TranslateFormat(TDateFormatDetector::FormatName(s.DateIndex));
      // Hour or minute marks together with a day or year mark give DATETIME, time marks alone give
      // TIME, and anything else gives DATE.
      const bool time = ContainsText(c.DateFormat, "hh") || ContainsText(c.DateFormat, "mi");
      const bool day = ContainsText(c.DateFormat, "dd") || ContainsText(c.DateFormat, "yy");
      c.Type = time && day ? "DATETIME" : time ? "TIME" : "DATE";
    } else {
      c.Type = "TEXT";
    }
    out.push_back(std::move(c));
  }
  return out;
}
