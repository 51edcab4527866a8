#pragma once
// What the columns map does with its rows: filling them for the source,
// mapping them to the table's fields, checking them, and moving them to and
// from the source and destination options of the session.
#include <functional>
#include <string>
#include <vector>

#include "ui/destination/FieldMapRows.h"

class TSourceOptions;
class TDestOptions;

// The format of a date field for source column row; empty for other fields.
using TDetectFormat = std::function<std::string(const std::string& tableField, int row)>;

// One included row per source column, NULLIF "NULL", nothing mapped.
void FillSourceRows(TFieldMapRows& map, const std::vector<std::string>& sourceColumns);
// By name (trimmed, ignoring case), then with . : \ / read as _, then by
// position when the counts are equal; a mapped date field gets its format.
void AutoMapFields(TFieldMapRows& map, const std::vector<std::string>& sourceColumns, const TDetectFormat& detect);

struct TFieldMapProblem {
  int Row = -1;  // to select; -1 for none
  std::string Message;
  bool Failed() const { return !Message.empty(); }
};
TFieldMapProblem CheckFieldMap(const TFieldMapRows& map);
// Empty when no update key is set or an included row maps to it.
std::string CheckUpdateKey(const TFieldMapRows& map, const std::string& updateKey);

// isDateField decides which fields keep their format.
void SaveFieldMap(const TFieldMapRows& map, bool mapColumns, TSourceOptions& source, TDestOptions& dest,
                  const std::function<bool(const std::string&)>& isDateField);
// The rows as stored; the automatic mapping does not run. The field names
// must be set.
void LoadFieldMap(TFieldMapRows& map, const TSourceOptions& source, const TDestOptions& dest);
