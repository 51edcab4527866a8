#pragma once
// The column types every table structure, reader, writer and database column
// speaks of. The order is part of stored data (ordinals), never reorder.
#include <string>
#include <string_view>

enum TFieldType : int {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  ftTimeStampOffset,
  ftObject,
  ftSingle
};

inline constexpr int kFieldTypeCount = ftSingle + 1;

// "ftString" and so on; empty for an ordinal out of range.
std::string_view FieldTypeName(TFieldType type);
// Accepts the name with the "ft" prefix, compared without regard to case;
// ftUnknown when the text names no field type.
TFieldType FieldTypeFromName(std::string_view name);
// The types whose values are written as numbers (unquoted).
bool IsNumberFieldType(TFieldType type);
