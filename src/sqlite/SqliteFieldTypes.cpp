#include "sqlite/SqliteFieldTypes.h"

#include <algorithm>
#include <cctype>
#include <string>

// Declared types are free text in SQLite; the family decides how values are
// bound. Checked in this order (first match wins, case-insensitive):
//   DATETIME -> ftDateTime, TIMESTAMP -> ftTimeStamp, DATE -> ftDate,
//   TIME -> ftTime                                   (date/time group)
//   BIGINT, INT8 -> ftLargeint, SMALLINT/TINYINT -> ftSmallint,
//   other INT -> ftInteger                           (integer family)
//   BOOL -> ftBoolean
//   REAL, FLOA, DOUB -> ftFloat, NUMERIC, DECIMAL -> ftFloat,
//   MONEY, CURRENCY -> ftCurrency                    (floating family)
//   BLOB, BINARY, IMAGE -> ftBlob
//   NTEXT -> ftWideMemo, TEXT, CLOB, MEMO -> ftMemo (text LOB)
//   NCHAR, NVARCHAR -> ftWideString, anything else (CHAR, VARCHAR, none)
//   -> ftString
TFieldType FieldTypeOfDeclaredType(std::string_view declaredType) {
  std::string t(declaredType);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
  auto has = [&](const char* s) { return t.find(s) != std::string::npos; };
  if (has("DATETIME")) return ftDateTime;
  if (has("TIMESTAMP")) return ftTimeStamp;
  if (has("DATE")) return ftDate;
  if (has("TIME")) return ftTime;
  if (has("BIGINT") || has("INT8")) return ftLargeint;
  if (has("SMALLINT") || has("TINYINT")) return ftSmallint;
  if (has("INT")) return ftInteger;
  if (has("BOOL")) return ftBoolean;
  if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) return ftFloat;
  if (has("MONEY") || has("CURRENCY")) return ftCurrency;
  if (has("BLOB") || has("BINARY") || has("IMAGE")) return ftBlob;
  if (has("NTEXT")) return ftWideMemo;
  if (has("TEXT") || has("CLOB") || has("MEMO")) return ftMemo;
  if (has("NCHAR") || has("NVARCHAR")) return ftWideString;
  return ftString;
}
