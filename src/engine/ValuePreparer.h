#pragma once
// A writer's own work on a value (nulls, numbers, dates, booleans) done on
// the reading side of a run, ahead of the writing: the writer then only
// binds. The writer keeps the work's state (number formats learnt from the
// first values); one thread prepares at a time, in source order, and only
// the values the writer would have been handed.
#include <cstdint>
#include <string_view>

struct TPreparedValue {
  enum TKind : std::uint8_t { pkNull, pkInteger, pkReal, pkText, pkBlob };
  TKind Kind = pkNull;
  // Text, Blob: made by the preparer (a view of its scratch, valid until
  // its next Prepare) or, when not Made, a view of the value handed in.
  bool Made = false;
  std::int64_t Integer = 0;
  double Real = 0;
  std::string_view Bytes;
};

class TValuePreparer {
 public:
  virtual ~TValuePreparer() = default;
  // Raises as the writer's SetValue would raise for that value.
  virtual void Prepare(int column, std::string_view value, TPreparedValue& out) = 0;
};
