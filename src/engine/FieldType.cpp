/*
 * Maps field type ordinals to their names and back, and tells which types count as numbers.
 */
#include "engine/FieldType.h"

#include <strings.h>

namespace {
// Indexed by the enum ordinal, so its order must match TFieldType entry for entry.
constexpr std::string_view kNames[kFieldTypeCount] = {
    "ftUnknown",    "ftString",          "ftSmallint",      "ftInteger",     "ftWord",         "ftBoolean",
    "ftFloat",      "ftCurrency",        "ftBCD",           "ftDate",        "ftTime",         "ftDateTime",
    "ftBytes",      "ftVarBytes",        "ftAutoInc",       "ftBlob",        "ftMemo",         "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle",      "ftDBaseOle",      "ftTypedBinary", "ftCursor",       "ftFixedChar",
    "ftWideString", "ftLargeint",        "ftADT",           "ftArray",       "ftReference",    "ftDataSet",
    "ftOraBlob",    "ftOraClob",         "ftVariant",       "ftInterface",   "ftIDispatch",    "ftGuid",
    "ftTimeStamp",  "ftFMTBcd",          "ftFixedWideChar", "ftWideMemo",    "ftOraTimeStamp", "ftOraInterval",
    "ftLongWord",   "ftShortint",        "ftByte",          "ftExtended",    "ftConnection",   "ftParams",
    "ftStream",     "ftTimeStampOffset", "ftObject",        "ftSingle"};
}  // namespace

std::string_view FieldTypeName(TFieldType type) {
  // Guards against integers cast out of range: with ftSingle at 51 the count is 52, so 52 or -1
  // give an empty view.
  if (type < 0 || type >= kFieldTypeCount) return {};
  return kNames[type];
}

TFieldType FieldTypeFromName(std::string_view name) {
  for (int i = 0; i < kFieldTypeCount; ++i) {
    // Lengths are compared first, so the strncasecmp over name.size() bytes cannot match a mere
    // prefix such as "ftStr" against "ftString".
    if (kNames[i].size() == name.size() && strncasecmp(kNames[i].data(), name.data(), name.size()) == 0)
      return static_cast<TFieldType>(i);
  }
  // "FTSTRING" gives ftString; an empty or unknown name gives ftUnknown, the same result as the
  // name "ftUnknown".
  return ftUnknown;
}

bool IsNumberFieldType(TFieldType type) {
  // Only these nine types are numbers; every other type, ftBoolean included, gives false.
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
      return true;
    default:
      return false;
  }
}
