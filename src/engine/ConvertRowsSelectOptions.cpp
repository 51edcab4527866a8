/*
 * Stores the row selection options of a conversion in an ini section, and compares and describes
 * them. SaveToIni and LoadFromIni use the same section and the same three keys, LoadRowsType,
 * LoadRows and SkipRows.
 */
#include "engine/ConvertRowsSelectOptions.h"

#include "infra/IniFile.h"
#include "infra/IniValue.h"
#include "infra/StrUtil.h"

// The comparison ignores case, so "Part" and "PART" also select part. Any other text, the empty
// default included, makes IsPart false.
bool TConvertRowsSelectOptions::IsPart() const { return LowerCase(LoadRowsType) == "part"; }

void TConvertRowsSelectOptions::SaveToIni(TIniFile& ini, const std::string& section) {
  ini.WriteString(section, "LoadRowsType", LoadRowsType);
  ini.WriteInteger(section, "LoadRows", LoadRows);
  ini.WriteInteger(section, "SkipRows", SkipRows);
}

void TConvertRowsSelectOptions::LoadFromIni(TIniFile& ini, const std::string& section) {
  LoadRowsType = ini.ReadString(section, "LoadRowsType", "");
  LoadRows = ReadCheckedInteger(ini, section, "LoadRows", 0, 0);
  SkipRows = ReadCheckedInteger(ini, section, "SkipRows", 0, 0);
}

// When other is a different model type, the cast gives null and the result is false without any
// field being compared.
bool TConvertRowsSelectOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TConvertRowsSelectOptions*>(&other);
  return o && LoadRowsType == o->LoadRowsType && LoadRows == o->LoadRows && SkipRows == o->SkipRows;
}

std::string TConvertRowsSelectOptions::Describe() const {
  return TDataConvertModel::Describe() + "\r\nLoadRowsType: " + LoadRowsType +
         ", LoadRows: " + std::to_string(LoadRows) + ", SkipRows: " + std::to_string(SkipRows);
}
