/*
 * Converts proleptic Gregorian dates to and from day counts. It also converts TDateTime to and
 * from a serial whose whole part counts days from 30 December 1899 and whose fraction is the time
 * of day. DaysFromCivil and CivilFromDays count years from March, so a leap day is the last day of
 * its year, and split time into 400-year eras of 146097 days. kSerialEpoch ties both to the
 * serial.
 */
#include "valueparse/DateTime.h"

#include <cmath>

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months 13 and 14 of the year before, so 2000-02-29 becomes day
  // 365 of year 1999 counted from 1 March.
  y -= m <= 2;
  // Rounds the era down for negative years, where plain division would round toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 come out as 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

namespace {

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

const std::int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap);
}

bool TDateTime::IsValid() const {
  return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
         Hour >= 0 && Hour < 24 && Minute >= 0 && Minute < 60 && Second >= 0 && Second < 60 && MilliSecond >= 0 &&
         MilliSecond < 1000;
}

double TDateTime::ToSerial() const {
  double days =
      static_cast<double>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) - kSerialEpoch);
  double time = (((Hour * 60.0 + Minute) * 60.0 + Second) * 1000.0 + MilliSecond) / 86400000.0;
  // A negative serial keeps its time as a magnitude: day -1 at 06:00 gives -1.25, not -0.75.
  return days >= 0 ? days + time : days - time;
}

bool TDateTime::FromSerial(double serial, TDateTime& r) {
  // Years 1 to 9999 span about +-3 million days around the epoch.
  if (!std::isfinite(serial) || serial < -693594.0 || serial > 2958466.0) return false;
  double whole = std::trunc(serial);
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(serial - whole) * 86400000.0));
  auto days = static_cast<std::int64_t>(whole);
  // Rounding can reach a whole day, as with a fraction of 0.9999999999; the day is then carried
  // away from zero, matching the sign of the serial.
  if (ms >= 86400000) {
    ms -= 86400000;
    days += serial >= 0 ? 1 : -1;
  }
  CivilFromDays(days + kSerialEpoch, r.Year, r.Month, r.Day);
  r.Hour = static_cast<int>(ms / 3600000);
  r.Minute = static_cast<int>(ms / 60000 % 60);
  r.Second = static_cast<int>(ms / 1000 % 60);
  r.MilliSecond = static_cast<int>(ms % 1000);
  return r.Year >= 1 && r.Year <= 9999;
}
