/*
 * Keeps the table's field names with a lower-case index, so each row can store its field as a
 * number and find it by name ignoring case.
 */
#include "ui/destination/FieldMapRows.h"

#include "infra/StrUtil.h"

void TFieldMapRows::SetFieldNames(std::vector<std::string> names) {
  FFieldNames = std::move(names);
  FIndexByLowerName.clear();
  FIndexByLowerName.reserve(FFieldNames.size());
  for (int i = 0; i < static_cast<int>(FFieldNames.size()); ++i)
    FIndexByLowerName.emplace(LowerCase(FFieldNames[i]), i);
}

int TFieldMapRows::IndexOfField(std::string_view name) const {
  const auto it = FIndexByLowerName.find(LowerCase(name));
  return it == FIndexByLowerName.end() ? -1 : it->second;
}

const std::string& TFieldMapRows::TableField(int row) const {
  static const std::string kNone;
  const int i = Rows[row].TableField;
  // An unset or stale index reads as a shared empty string instead of failing.
  return i >= 0 && i < static_cast<int>(FFieldNames.size()) ? FFieldNames[i] : kNone;
}
