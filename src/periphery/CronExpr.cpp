/*
 * Parses the five fields of a crontab line into one bit set per field and answers whether a given
 * value matches. TCronTrigger::NextRun builds one from its own cron fields and walks days, hours
 * and minutes through it. Each field takes comma lists of "*", n or a-b, each with an optional
 * "/step". A bad field, a value out of range or a field count other than five throws.
 */
#include "periphery/CronExpr.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "infra/Exception.h"
#include "infra/StrUtil.h"

namespace {

// True only when the whole text is a number: "5x" and "" fail, because the parse must end at the
// text's end.
bool ToInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Sets the bits of one field; false when the text is not valid for lo..hi.
template <std::size_t N>
bool ParseField(const std::string& text, int lo, int hi, std::bitset<N>& bits) {
  for (const std::string& part : SplitString(text, ',')) {
    std::string_view range = part;
    int step = 1;
    if (const auto slash = range.find('/'); slash != std::string_view::npos) {
      if (!ToInt(range.substr(slash + 1), step) || step < 1) return false;
      range = range.substr(0, slash);
    }
    int first = lo, last = hi;
    if (range != "*") {
      if (const auto dash = range.find('-'); dash != std::string_view::npos) {
        if (!ToInt(range.substr(0, dash), first) || !ToInt(range.substr(dash + 1), last)) return false;
      } else {
        if (!ToInt(range, first)) return false;
        // A single number with a step runs to the top of the range, so "5/20" in minutes sets 5,
        // 25 and 45.
        last = step > 1 ? hi : first;
      }
    }
    if (first < lo || last > hi || first > last) return false;
    for (int v = first; v <= last; v += step) bits.set(static_cast<std::size_t>(v));
  }
  return true;
}

}  // namespace

TCronExpr::TCronExpr(const std::string& fields) {
  std::istringstream in(fields);
  std::vector<std::string> parts;
  for (std::string part; in >> part;) parts.push_back(part);
  if (parts.size() != 5 || !ParseField(parts[0], 0, 59, FMinutes) || !ParseField(parts[1], 0, 23, FHours) ||
      !ParseField(parts[2], 1, 31, FDays) || !ParseField(parts[3], 1, 12, FMonths) ||
      !ParseField(parts[4], 0, 7, FWeekdays))
    throw EError("Invalid cron fields: " + fields);
  // Weekday 7 also means Sunday, so it is folded onto bit 0.
  if (FWeekdays[7]) FWeekdays.set(0);
  FDaysAny = parts[2].front() == '*';
  FWeekdaysAny = parts[4].front() == '*';
}

bool TCronExpr::Day(int dayOfMonth, int month, int weekday) const {
  if (!FMonths[month]) return false;
  // When both fields are restricted, either one may match. Otherwise both must match, and the '*'
  // field matches every value.
  if (!FDaysAny && !FWeekdaysAny) return FDays[dayOfMonth] || FWeekdays[weekday];
  return FDays[dayOfMonth] && FWeekdays[weekday];
}
