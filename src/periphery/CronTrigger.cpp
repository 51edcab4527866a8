/*
 * Checks a TCronTrigger and turns it into cron fields. Shell day tests cover what cron fields
 * alone cannot say: every n days or weeks, the nth weekday, and the year. The same tests are
 * repeated in C++ so that NextRun can predict the next run. NextRun parses the trigger's own
 * CronFields with TCronExpr and steps forward day by day, applying DayAllowed as the shell check
 * would. The shell and the C++ side both count intervals from the day number of the begin date, so
 * their formulas must stay in step.
 */
#include "periphery/CronTrigger.h"

#include <cstdio>

#include "periphery/CronExpr.h"
#include "valueparse/DateTime.h"

namespace {

const char* const kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekNames[] = {"first", "second", "third", "fourth", "last"};

// Local day number of today as the shell sees it.
constexpr const char* kShellDayNumber = "$(date -u -d \"$(date +\\%F)\" +\\%s) / 86400";
// How far ahead a next run is looked for: Feb 29 can be eight years away.
constexpr int kSearchDays = 366 * 9;

// Zero-padded to two digits, so 9 becomes "09".
std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// "1,3,5" of the set bits, numbered from first.
std::string BitList(int bits, int count, int first) {
  // Bit i stands for the value i + first. Weekdays use first 0 (bit 0 is Sunday), days and months
  // use 1, so Days 0b101 gives "1,3".
  std::string list;
  for (int i = 0; i < count; ++i)
    if (bits & (1 << i)) {
      if (!list.empty()) list += ',';
      list += std::to_string(i + first);
    }
  return list;
}

std::string NameList(int bits, const char* const* names, int count) {
  std::string list;
  for (int i = 0; i < count; ++i)
    if (bits & (1 << i)) {
      if (!list.empty()) list += ", ";
      list += names[i];
    }
  return list;
}

// Unlike %, the result is never negative for a positive n: FloorMod(-3, 7) is 4. This keeps the
// weekday and interval tests right for days before the begin date.
long FloorMod(long a, long n) { return ((a % n) + n) % n; }

}  // namespace

int WeekdayOf(int year, int month, int day) {
  // Day number 0 maps to 4 (Thursday), so the week cycle is anchored on a Thursday.
  return static_cast<int>(FloorMod(DaysFromCivil(year, month, day) + 4, 7));
}

bool TCronTrigger::RepeatExpressible(int minutes) {
  // Divisors of 60 repeat within each hour, and whole-hour divisors of 1440 repeat within each
  // day. 45 fails both tests, and 90 is not a whole number of hours.
  return minutes > 0 && (60 % minutes == 0 || (minutes % 60 == 0 && 1440 % minutes == 0));
}

TCronTrigger TCronTrigger::StartingAt(TTriggerKind kind, std::time_t when) {
  std::tm t{};
  // The begin date and time are taken in local time, the time cron reads its fields in.
  localtime_r(&when, &t);
  TCronTrigger trigger;
  trigger.Kind = kind;
  trigger.BeginYear = t.tm_year + 1900;
  trigger.BeginMonth = t.tm_mon + 1;
  trigger.BeginDay = t.tm_mday;
  trigger.Hour = t.tm_hour;
  trigger.Minute = t.tm_min;
  return trigger;
}

std::string TCronTrigger::Problem() const {
  if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59) return "The start time is not valid.";
  // DaysInMonth takes the year, so Feb 29 is accepted only in leap years.
  if (BeginMonth < 1 || BeginMonth > 12 || BeginDay < 1 || BeginDay > DaysInMonth(BeginYear, BeginMonth))
    return "The start date is not valid.";
  switch (Kind) {
    case TTriggerKind::Daily:
      if (DaysInterval < 1 || DaysInterval > 7) return "The day interval must be 1 to 7.";
      if (RepeatMinutes != 0 && !RepeatExpressible(RepeatMinutes))
        return "cron can repeat a task every 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 or 30 minutes or every 1, 2, 3, 4, 6, "
               "8 or 12 hours.";
      break;
    case TTriggerKind::Weekly:
      if (WeeksInterval < 1 || WeeksInterval > 52) return "The week interval must be 1 to 52.";
      // Only the defined bits count: 127 covers the seven weekdays, 0x7FFFFFFF the 31 days and
      // 4095 the twelve months.
      if ((Weekdays & 127) == 0) return "Choose at least one weekday.";
      break;
    case TTriggerKind::MonthlyDate:
      if ((Days & 0x7FFFFFFF) == 0) return "Choose at least one day.";
      if ((Months & 4095) == 0) return "Choose at least one month.";
      break;
    case TTriggerKind::MonthlyDow:
      if (Week < 1 || Week > 5) return "Choose the week.";
      if ((Weekdays & 127) == 0) return "Choose at least one weekday.";
      if ((Months & 4095) == 0) return "Choose at least one month.";
      break;
    default:
      break;
  }
  return "";
}

std::string TCronTrigger::CronFields() const {
  const std::string m = std::to_string(Minute), h = std::to_string(Hour);
  switch (Kind) {
    case TTriggerKind::Once:
      // These fields match the begin day and month every year, and DayCheck's year test limits the
      // runs to BeginYear.
      return m + " " + h + " " + std::to_string(BeginDay) + " " + std::to_string(BeginMonth) + " *";
    case TTriggerKind::Daily:
      // A repetition is written only for every-day triggers; with an interval of 2 or more days,
      // only the start time is used.
      if (DaysInterval == 1 && RepeatMinutes > 0 && RepeatExpressible(RepeatMinutes)) {
        if (60 % RepeatMinutes == 0) {
          // The start minute sets the phase: Minute 7 with a 15-minute repeat gives "7-59/15",
          // which runs at :07, :22, :37 and :52 of every hour.
          const std::string minutes =
              RepeatMinutes == 1 ? "*"
                                 : std::to_string(Minute % RepeatMinutes) + "-59/" + std::to_string(RepeatMinutes);
          return minutes + " * * * *";
        }
        const int hours = RepeatMinutes / 60;
        // Hours work the same way: 180 minutes starting at 05:30 gives "30 2-23/3", every three
        // hours from 02:30 through 23:30.
        return m + " " + (hours == 1 ? "*" : std::to_string(Hour % hours) + "-23/" + std::to_string(hours)) + " * * *";
      }
      return m + " " + h + " * * *";
    case TTriggerKind::Weekly:
      return m + " " + h + " * * " + BitList(Weekdays, 7, 0);
    case TTriggerKind::MonthlyDate:
      return m + " " + h + " " + BitList(Days, 31, 1) + " " + BitList(Months, 12, 1) + " *";
    case TTriggerKind::MonthlyDow:
      // Day of month stays '*', so cron requires both the month and the weekday to match, and
      // DayCheck adds the week test.
      return m + " " + h + " * " + BitList(Months, 12, 1) + " " + BitList(Weekdays, 7, 0);
    case TTriggerKind::Boot:
      return "@reboot";
  }
  return "";
}

std::string TCronTrigger::DayCheck() const {
  const long begin = DaysFromCivil(BeginYear, BeginMonth, BeginDay);
  switch (Kind) {
    case TTriggerKind::Once:
      // The cron fields repeat every year, so this test lets only the begin year through.
      return "[ \"$(date +\\%Y)\" = " + std::to_string(BeginYear) + " ]";
    case TTriggerKind::Daily:
      if (DaysInterval <= 1) return "";
      // Today's local day number minus the begin's, modulo the interval, must be zero: with a
      // begin day of 100 and an interval of 3, it runs on days 100, 103 and 106.
      return "[ $(( (" + std::string(kShellDayNumber) + " - " + std::to_string(begin) + ") \\% " +
             std::to_string(DaysInterval) + " )) -eq 0 ]";
    case TTriggerKind::Weekly:
      if (WeeksInterval <= 1) return "";
      // Weeks are counted from the Sunday that starts the begin week, so chosen weekdays of an
      // allowed week pass the test, including days of that week before the begin date.
      return "[ $(( (" + std::string(kShellDayNumber) + " - " +
             std::to_string(begin - WeekdayOf(BeginYear, BeginMonth, BeginDay)) + ") / 7 \\% " +
             std::to_string(WeeksInterval) + " )) -eq 0 ]";
    case TTriggerKind::MonthlyDow:
      // "Last" holds when the date one week later falls in another month.
      if (Week >= 5) return "[ \"$(date -d +7days +\\%m)\" != \"$(date +\\%m)\" ]";
      // Days 1-7 are week 1, days 8-14 are week 2, and so on: day 10 gives (10 + 6) / 7 = 2.
      return "[ $(( ($(date +\\%-d) + 6) / 7 )) -eq " + std::to_string(Week) + " ]";
    default:
      return "";
  }
}

bool TCronTrigger::DayAllowed(int year, int month, int day) const {
  const long begin = DaysFromCivil(BeginYear, BeginMonth, BeginDay);
  const long today = DaysFromCivil(year, month, day);
  switch (Kind) {
    case TTriggerKind::Once:
      return year == BeginYear;
    case TTriggerKind::Daily:
      // Must agree with the shell test in DayCheck; FloorMod keeps dates before the begin date on
      // the same cycle.
      return DaysInterval <= 1 || FloorMod(today - begin, DaysInterval) == 0;
    case TTriggerKind::Weekly: {
      if (WeeksInterval <= 1) return true;
      const long weekStart = begin - WeekdayOf(BeginYear, BeginMonth, BeginDay);
      // Days before the Sunday of the begin week never match.
      return today >= weekStart && ((today - weekStart) / 7) % WeeksInterval == 0;
    }
    case TTriggerKind::MonthlyDow:
      // Same rule as DayCheck: Week 5 holds when fewer than seven days remain in the month, for
      // example day 25 of a 31-day month.
      return Week >= 5 ? day + 7 > DaysInMonth(year, month) : (day + 6) / 7 == Week;
    default:
      return true;
  }
}

std::optional<std::time_t> TCronTrigger::NextRun(std::time_t after) const {
  // An invalid trigger gets no next run, rather than letting TCronExpr throw.
  if (Kind == TTriggerKind::Boot || !Problem().empty()) return std::nullopt;
  const TCronExpr expr(CronFields());
  std::tm start{};
  localtime_r(&after, &start);
  int year = start.tm_year + 1900, month = start.tm_mon + 1, day = start.tm_mday;
  // The search starts on the local date of 'after' itself, so a later time on the same day is
  // found.
  for (int i = 0; i < kSearchDays; ++i) {
    // A one-time task stops searching once the date passes its year.
    if (Kind == TTriggerKind::Once && year > BeginYear) break;
    if (expr.Day(day, month, WeekdayOf(year, month, day)) && DayAllowed(year, month, day)) {
      for (int h = 0; h < 24; ++h) {
        if (!expr.Hour(h)) continue;
        for (int m = 0; m < 60; ++m) {
          if (!expr.Minute(m)) continue;
          std::tm t{};
          t.tm_year = year - 1900;
          t.tm_mon = month - 1;
          t.tm_mday = day;
          t.tm_hour = h;
          t.tm_min = m;
          // -1 lets mktime decide whether daylight saving applies on that date.
          t.tm_isdst = -1;
          const std::time_t when = std::mktime(&t);
          // Hours and minutes are tried in ascending order, so the first time after 'after' is the
          // earliest run.
          if (when > after) return when;
        }
      }
    }
    // Moves the date forward by hand across month and year ends; DaysInMonth handles leap years.
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return std::nullopt;
}

std::string TCronTrigger::ScheduleText() const {
  const std::string at = "At " + Two(Hour) + ":" + Two(Minute);
  const std::string begin = std::to_string(BeginYear) + "-" + Two(BeginMonth) + "-" + Two(BeginDay);
  const std::string starting = ", starting " + begin;
  // When all twelve month bits are set, the text reads "every month"; otherwise the month names
  // are listed.
  const std::string months = (Months & 4095) == 4095 ? "every month" : NameList(Months, kMonthNames, 12);
  switch (Kind) {
    case TTriggerKind::Once:
      return at + " on " + begin;
    case TTriggerKind::Daily: {
      std::string text =
          at + (DaysInterval <= 1 ? " every day" : " every " + std::to_string(DaysInterval) + " days") + starting;
      if (DaysInterval <= 1 && RepeatMinutes > 0) {
        // Repeats of whole hours are shown in hours: 120 minutes gives " every 2 hours".
        const bool hours = RepeatMinutes % 60 == 0;
        const int n = hours ? RepeatMinutes / 60 : RepeatMinutes;
        text += " every " + std::to_string(n) + (hours ? " hour" : " minute") + (n > 1 ? "s" : "");
      }
      return text;
    }
    case TTriggerKind::Weekly:
      return at + " every " + NameList(Weekdays, kWeekdayNames, 7) + " of " +
             (WeeksInterval <= 1 ? std::string("every week") : "every " + std::to_string(WeeksInterval) + " weeks") +
             starting;
    case TTriggerKind::MonthlyDate:
      return at + " on day " + BitList(Days, 31, 1) + " of " + months + starting;
    case TTriggerKind::MonthlyDow:
      // A Week outside 1..5 reads as "first" rather than indexing past the names.
      return at + " on the " + kWeekNames[(Week < 1 || Week > 5 ? 1 : Week) - 1] + " " +
             NameList(Weekdays, kWeekdayNames, 7) + " of " + months + starting;
    case TTriggerKind::Boot:
      return "Run at system startup";
  }
  return "";
}
