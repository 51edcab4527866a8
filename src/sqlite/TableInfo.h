#pragma once
// Description of one table, exchanged by the dictionary, the table creator
// and the create-table dialog. Marks are texts: "-1" true, "0" false (a
// primary key read from the database holds its key position "1", "2", ...).
#include <string>
#include <string_view>
#include <vector>

#include "engine/NameValueList.h"

class TTableInfo {
 public:
  std::string Schema;
  std::string TableName;
  std::vector<std::string> ColumnNames;
  TNameValueList Types;
  TNameValueList NotNulls;
  TNameValueList PrimaryKeys;
  TNameValueList AutoIncrements;
  TNameValueList Defaults;
  TNameValueList IndexColumns;  // index name -> column names joined by ","
  TNameValueList IndexKinds;    // index name -> "UNIQUE" / "NON_UNIQUE"

  static constexpr const char* kTrue = "-1";
  static constexpr const char* kFalse = "0";
  // "True" in any letter case or a non-zero number.
  static bool IsTrue(std::string_view mark);
  static const char* Mark(bool value) { return value ? kTrue : kFalse; }

  bool IsNotNull(std::string_view column) const { return IsTrue(NotNulls.Value(column)); }
  bool IsPrimaryKey(std::string_view column) const { return IsTrue(PrimaryKeys.Value(column)); }
  bool IsAutoIncrement(std::string_view column) const { return IsTrue(AutoIncrements.Value(column)); }
  void Clear();
};
