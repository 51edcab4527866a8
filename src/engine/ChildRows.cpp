/*
 * Turns a cell's JSON number text into an integer or a real, and does so for every cell of a
 * record still marked kNumberText.
 */
#include "engine/ChildRows.h"

#include <charconv>

bool TChildCell::ReadNumber(std::string_view text) {
  const char* end = text.data() + text.size();
  long long n = 0;
  auto r = std::from_chars(text.data(), end, n);
  // The integer must use the whole text: "1.5" and "1e3" fall through to the real parse, and so
  // does "99999999999999999999", which overflows long long.
  if (r.ec == std::errc() && r.ptr == end) {
    Number = kInteger;
    Integer = n;
    return true;
  }
  double d = 0;
  auto rd = std::from_chars(text.data(), end, d);
  if (rd.ec == std::errc() && rd.ptr == end) {
    Number = kReal;
    Real = d;
    return true;
  }
  // ReadNumbers ignores this result, so such a cell simply ends up as kNotNumber.
  Number = kNotNumber;
  return false;
}

void TChildRecord::ReadNumbers() {
  for (TChildCell& c : Cells)
    if (c.Number == TChildCell::kNumberText) c.ReadNumber(Value(c));
}
