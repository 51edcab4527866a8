#pragma once
// The names the "Create Table" dialog gives proposed columns.
#include <string>
#include <string_view>
#include <vector>

// name made new among used (compared without regard to case): a second "id"
// becomes "id_001", a third "id_001_001"; limit is the field-name length.
std::string UniqueColumnName(std::string name, const std::vector<std::string>& used, int limit);
