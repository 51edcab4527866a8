#pragma once
// The five time fields of a crontab line (minute, hour, day of month, month,
// day of week) as sets; numbers, "*", ranges, steps and lists.
#include <bitset>
#include <string>

class TCronExpr {
 public:
  // Throws EError "Invalid cron fields: <text>" when the text is not five fields.
  explicit TCronExpr(const std::string& fields);

  bool Minute(int m) const { return FMinutes[m]; }
  bool Hour(int h) const { return FHours[h]; }
  // Cron's rule: when both day of month and day of week are restricted, either matches.
  bool Day(int dayOfMonth, int month, int weekday) const;

 private:
  std::bitset<60> FMinutes;
  std::bitset<24> FHours;
  std::bitset<32> FDays;
  std::bitset<13> FMonths;
  std::bitset<8> FWeekdays;
  bool FDaysAny = false;
  bool FWeekdaysAny = false;
};
