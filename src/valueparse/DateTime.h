#pragma once
// A calendar date and time of day to the millisecond.
#include <cstdint>

struct TDateTime {
  int Year = 1900;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int MilliSecond = 0;

  bool operator==(const TDateTime&) const = default;

  // Every part within its calendar range (years 1 to 9999).
  bool IsValid() const;
  // Days since 30 December 1899, the time as the fraction.
  double ToSerial() const;
  // The inverse, rounded to the millisecond; the time of day of a negative
  // serial is taken from its absolute fraction. False when out of range.
  static bool FromSerial(double serial, TDateTime& result);
};

int DaysInMonth(int year, int month);
// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d);
