/*
 * Converts between serial date numbers, their linear form and calendar dates counted from 30 Dec
 * 1899. splitSerial and serialFrom are the two directions, and both go through the same zero date,
 * so their day numbers agree.
 */
#include "tools/ScriptCalendar.h"

#include <cmath>

namespace quillane {
namespace {

QDate dateZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

double linearDays(double serial)
{
    const double days = std::trunc(serial);
    // Example: -1.25 has whole part -1 and fraction 0.25, giving linear -0.75.
    return days + std::fabs(serial - days);
}

double serialFromLinear(double linear)
{
    const double days = std::floor(linear);
    const double fraction = linear - days;
    // Reverses linearDays: -0.75 floors to -1 with fraction 0.25, and because the day is negative
    // the fraction is subtracted again, giving -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

DateTimeParts splitSerial(double serial)
{
    const double linear = linearDays(serial);
    double day = std::floor(linear);
    double seconds = std::round((linear - day) * 86400);
    // Rounding can reach a full day; for example, 23:59:59.6 rounds to 86400 s. Carrying it into
    // the next day keeps the hour below 24.
    if (seconds >= 86400) {
        day += 1;
        seconds -= 86400;
    }
    const int s = int(seconds);
    return { dateZero().addDays(qint64(day)), s / 3600, (s / 60) % 60, s % 60 };
}

double serialFrom(std::int64_t day, double secondsOfDay)
{
    const double fraction = secondsOfDay / 86400;
    // Day 0 counts as non-negative, so its fraction is added; only days before the zero date fold
    // the fraction back.
    return day < 0 ? double(day) - fraction : double(day) + fraction;
}

double serialFrom(const QDate &date, double secondsOfDay)
{
    return serialFrom(dayNumber(date), secondsOfDay);
}

std::int64_t dayNumber(const QDate &date)
{
    return dateZero().daysTo(date);
}

bool isDateInRange(double serial)
{
    return serial >= kMinDate && serial < kMaxDateExclusive;
}

int fullYear(int year)
{
    if (year >= 0 && year < 30)
        return year + 2000;
    if (year >= 30 && year < 100)
        return year + 1900;
    return year;
}

int weekdayFrom(const QDate &date, int firstDay)
{
    const int sundayBased = date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 … Sunday = 7
    // Example: a Monday is 2 when counted from Sunday. With firstDay 2 (Monday) it becomes (2 - 2
    // + 7) % 7 + 1 = 1.
    return (sundayBased - firstDay + 7) % 7 + 1;
}

} // namespace quillane
