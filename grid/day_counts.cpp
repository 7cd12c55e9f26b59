/*
** Day counts and dates, by the classic Julian-day formulas with the Gregorian switch
** after 1582-10-04; integer parts truncate as the formulas were written.
*/
#include "grid/day_counts.h"

// January and February count as months 13 and 14 of the year before. For example, 2000-02-10
// becomes year 1999, month 14.
long DateToJulian(int year, int month, int day) {
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  long b = 0;
  // Comparing the date as a yyyymmdd number picks the Gregorian correction from 1582-10-15 on. For
  // year 2000: a = 20, so b = 2 - 20 + 5 = -13.
  if (static_cast<long>(year) * 10000 + month * 100 + day >= 15821015L) {
    long a = year / 100;
    b = 2 - a + a / 4;
  }
  double years = 365.25 * year;
  // For years below 1 the product is negative and the cast truncates toward zero, so 0.75 is taken
  // off first.
  if (year < 1) years -= 0.75;
  return static_cast<long>(years) + static_cast<long>(30.6001 * (month + 1)) + day + b + 1720994L;
}

void JulianToDate(long dayCount, int* year, int* month, int* day) {
  long z = dayCount + 1;
  long a = z;
  // z is the Julian day number, and 2299161 is 1582-10-15. From that day on, the Gregorian
  // correction is applied.
  if (z >= 2299161L) {
    long alpha = static_cast<long>((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - alpha / 4;
  }
  long b = a + 1524;
  long c = static_cast<long>((b - 122.1) / 365.25);
  long d = static_cast<long>(365.25 * c);
  long e = static_cast<long>((b - d) / 30.6001);
  *day = static_cast<int>(b - d - static_cast<long>(30.6001 * e));
  *month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  *year = static_cast<int>(*month > 2 ? c - 4716 : c - 4715);
}

// Day count 2415020 (1900-01-01) gives (2415022 % 7) + 1 = 2, which is Monday.
int DayOfWeek(long dayCount) { return static_cast<int>((dayCount + 2) % 7) + 1; }

long CheckedDateToJulian(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  long count = DateToJulian(year, month, day);
  int y = 0, m = 0, d = 0;
  JulianToDate(count, &y, &m, &d);
  // The round trip rejects dates that roll over, such as February 30, which comes back as a day in
  // March.
  return y == year && m == month && d == day ? count : 0;
}
