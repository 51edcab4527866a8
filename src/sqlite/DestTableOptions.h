#pragma once
#include <string>

struct TDestTableOptions {
  std::string Schema;
  std::string TableName;
  std::string LoadType;  // "Append", "Replace", "Update", "Upsert"
  std::string UpdateKey;
  bool SaveToSql = false;
  std::string SqlFileName;
  std::string SqlFileEncoding;  // "ANSI", "UTF-8", "UTF-8 + BOM", "Unicode"
  bool operator==(const TDestTableOptions&) const = default;
};
