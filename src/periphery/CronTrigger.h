#pragma once
// When a scheduled task runs: the trigger kinds a user crontab can express,
// their cron fields and day checks, the schedule text and the next run.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

enum class TTriggerKind { Once, Daily, Weekly, MonthlyDate, MonthlyDow, Boot };

// Weekday bits: Sunday 1, Monday 2, ... Saturday 64. Month bits: January 1 ...
// December 2048. Day bits: bit n-1 for day n.
struct TCronTrigger {
  TTriggerKind Kind = TTriggerKind::Once;
  int BeginYear = 2000, BeginMonth = 1, BeginDay = 1;  // the run date of a one-time task
  int Hour = 0, Minute = 0;
  int DaysInterval = 1;   // daily: 1 every day, 2..7 every n days
  int RepeatMinutes = 0;  // daily every day: 0 none, else every n minutes
  int WeeksInterval = 1;  // weekly: 1..52
  int Weekdays = 0;       // weekly, monthly by weekday
  int Days = 0;           // monthly by date
  int Months = 0;         // monthly
  int Week = 1;           // monthly by weekday: 1..4, 5 the last

  // Why cron cannot run this trigger; empty when it can.
  std::string Problem() const;
  // The five cron fields, or "@reboot".
  std::string CronFields() const;
  // Shell tests that narrow the cron fields to the trigger's days ("" when
  // none); '%' is written as cron wants it (\%).
  std::string DayCheck() const;
  // Whether the day checks let the trigger run on that local date.
  bool DayAllowed(int year, int month, int day) const;
  // First run strictly after the time; none for a one-time task whose run
  // is past and for the start-up kind.
  std::optional<std::time_t> NextRun(std::time_t after) const;
  // The description shown in the task list ("At 09:30 every day, starting 13.12.2026").
  std::string ScheduleText() const;

  // Whether a repetition of n minutes can be written as cron fields.
  static bool RepeatExpressible(int minutes);
  static TCronTrigger StartingAt(TTriggerKind kind, std::time_t when);
};

// 0 Sunday ... 6 Saturday.
int WeekdayOf(int year, int month, int day);
