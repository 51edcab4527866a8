#pragma once
// One column while a CREATE TABLE statement is built.
#include <string>

struct TFieldInfo {
  std::string Name;
  std::string TypeText;
  bool NotNull = false;
  bool PrimaryKey = false;
  bool AutoIncrement = false;
  std::string DefaultValue;
};
