/*
 * Reads the text marks of a table description and empties all of its lists.
 */
#include "sqlite/TableInfo.h"

#include <charconv>

#include "infra/StrUtil.h"

bool TTableInfo::IsTrue(std::string_view mark) {
  std::string_view m = Trim(mark);
  if (SameText(m, "True")) return true;
  long long n = 0;
  auto [p, ec] = std::from_chars(m.data(), m.data() + m.size(), n);
  // The whole trimmed text must parse: "-1" and "2" are true, while "0", "1x" and "+1" are false.
  return ec == std::errc() && p == m.data() + m.size() && n != 0;
}

void TTableInfo::Clear() {
  Schema.clear();
  TableName.clear();
  ColumnNames.clear();
  for (TNameValueList* l : {&Types, &NotNulls, &PrimaryKeys, &AutoIncrements, &Defaults, &IndexColumns, &IndexKinds})
    l->Clear();
}
