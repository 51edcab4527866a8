#include "valueparse/SqliteDateFormatParser.h"

#include "valueparse/DateFormatTable.h"
#include "valueparse/ValueText.h"

void TSqliteDateFormatParser::InitSupportedFormats() {
  for (const auto& e : TDateFormatTable::Instance().Entries())
    if (!e.IsExcel && e.Name != "yyyymm") AddSupportedFormat(e.Name);
}

void TSqliteDateFormatParser::ConvertKnownFormat() {
  if (TDateFormatTable::Instance().Entry(FFormatIndex).IsIsoDate) return;
  LocaliseValue();
  TDateParts p;
  if (!CollectParts(FFormatIndex, FValue, p)) return;
  std::string& out = FWork;
  out.clear();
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

void TSqliteDateFormatParser::AfterConvert() { valuetext::TrimInPlace(FValue); }
