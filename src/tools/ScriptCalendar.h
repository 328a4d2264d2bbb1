#pragma once

#include <QDate>

#include <cstdint>

namespace quillane {

// Dates are serial numbers: whole days since 30 Dec 1899, the time of day as
// the fraction. Before that day the fraction still counts forward from
// midnight, so -1.25 is 29 Dec 1899 6:00 AM; "linear" days remove that fold
// and grow steadily with time.
inline constexpr double kMinDate = -657434; // 1 Jan 100
inline constexpr double kMaxDateExclusive = 2958466; // after 31 Dec 9999

struct DateTimeParts {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

double linearDays(double serial);
double serialFromLinear(double linear);

// The serial rounded to whole seconds, split into calendar date and time.
DateTimeParts splitSerial(double serial);
// Whole days since the zero date, and seconds into the day.
double serialFrom(std::int64_t day, double secondsOfDay);
double serialFrom(const QDate &date, double secondsOfDay = 0);
std::int64_t dayNumber(const QDate &date);

bool isDateInRange(double serial);
// Years 0-29 are 2000-2029, 30-99 are 1930-1999; other years stay.
int fullYear(int year);

// 1 = Sunday … 7 = Saturday, counted from `firstDay` (1 = Sunday … 7).
int weekdayFrom(const QDate &date, int firstDay);

} // namespace quillane
