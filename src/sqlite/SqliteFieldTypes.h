#pragma once
// Field type of a column from its declared SQLite type.
#include <string_view>

#include "engine/FieldType.h"

TFieldType FieldTypeOfDeclaredType(std::string_view declaredType);
