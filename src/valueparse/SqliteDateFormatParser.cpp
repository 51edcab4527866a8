/*
 * Rewrites date values in known formats as SQLite text in the form "yyyy-m-d h:m:s.f". The text is
 * built unpadded from whatever parts CollectParts finds, then trimmed.
 */
#include "valueparse/SqliteDateFormatParser.h"

#include "valueparse/DateFormatTable.h"
#include "valueparse/ValueText.h"

namespace {
bool IsMonthNumber(std::string_view s) {
  if (s.empty() || s.size() > 2) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12;
}
}  // namespace

void TSqliteDateFormatParser::InitSupportedFormats() {
  // Every table format except Excel ones and "yyyymm".
  for (const auto& e : TDateFormatTable::Instance().Entries())
    if (!e.IsExcel && e.Name != "yyyymm") AddSupportedFormat(e.Name);
}

void TSqliteDateFormatParser::ConvertKnownFormat() {
  const auto& entry = TDateFormatTable::Instance().Entry(FFormatIndex);
  if (entry.IsIsoDate) return;
  // Month-name formats keep the value from before LocaliseValue, so an unknown month word can
  // restore it.
  if (entry.HasMon) FOriginal.assign(FValue);
  LocaliseValue();
  TDateParts p;
  if (!CollectParts(FFormatIndex, FValue, p)) return;
  // A month word that names no month matches nothing: the value stays.
  if (!p.MonthText.empty() && !IsMonthNumber(p.MonthText)) {
    FValue.assign(FOriginal);
    return;
  }
  std::string& out = FWork;
  out.clear();
  // Time follows only an hour, and each later part needs the one before: year 2024, month 3, day
  // 5, hour 7 and no minute give "2024-3-5 7".
  if (!p.Year.empty()) {
    out += p.Year;
    if (!p.Month.empty()) out.append(1, '-').append(p.Month);
    if (!p.Day.empty()) out.append(1, '-').append(p.Day);
  }
  if (!p.Hour.empty()) {
    out.append(1, ' ').append(p.Hour);
    if (!p.Minute.empty()) {
      out.append(1, ':').append(p.Minute);
      if (!p.Second.empty()) {
        out.append(1, ':').append(p.Second);
        if (!p.Fraction.empty()) out.append(1, '.').append(p.Fraction);
      }
    }
  }
  FValue.swap(out);
}

// Removes the leading space left when a value had a time but no year.
void TSqliteDateFormatParser::AfterConvert() { valuetext::TrimInPlace(FValue); }
