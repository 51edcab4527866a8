/*
 * Destination schema option; the equality comparison compares Schema.
 */
#pragma once
#include <string>

struct TDestSchemaOptions {
  std::string Schema;
  bool operator==(const TDestSchemaOptions&) const = default;
};
