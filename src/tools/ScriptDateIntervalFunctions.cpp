/*
 * Implements DateAdd, DateDiff and DatePart, each keyed by an interval text such as "yyyy" or "n"
 * that intervalArgument turns into an Interval. Month-based intervals work on a running month
 * count (year * 12 + month - 1), so arithmetic carries across years. Time intervals work on whole
 * seconds from linearSeconds, which rises steadily across the zero date. Day and week intervals
 * work on day numbers from the calendar helpers. Each function validates its interval and options
 * before letting a Null date through, so a bad interval is an error even when the date is Null.
 */
#include "tools/ScriptArguments.h"
#include "tools/ScriptCalendar.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"

#include <cmath>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalArgument(const V &v)
{
    // Matched whole and case-insensitively, so "ww" is never taken as "w"; any other text is an
    // invalid call.
    static const struct {
        const char *name;
        Interval interval;
    } kIntervals[] = {
        { "yyyy", Interval::Year },
        { "q", Interval::Quarter },
        { "m", Interval::Month },
        { "y", Interval::DayOfYear },
        { "d", Interval::Day },
        { "w", Interval::Weekday },
        { "ww", Interval::Week },
        { "h", Interval::Hour },
        { "n", Interval::Minute },
        { "s", Interval::Second },
    };
    const QString name = textArgument(v);
    for (const auto &i : kIntervals) {
        if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0)
            return i.interval;
    }
    throwScriptError(ScriptErrors::InvalidCall);
}

// Whole seconds since the zero date, steadily increasing with time.
double linearSeconds(double serial)
{
    // The day count is rounded to whole seconds before any interval arithmetic uses it.
    return std::round(linearDays(serial) * 86400);
}

double secondsOfDay(const DateTimeParts &p)
{
    return p.hour * 3600.0 + p.minute * 60.0 + p.second;
}

int monthsPer(Interval interval)
{
    return interval == Interval::Year ? 12 : interval == Interval::Quarter ? 3 : 1;
}

double secondsPer(Interval interval)
{
    switch (interval) {
    case Interval::Week:
        return 7 * 86400.0;
    case Interval::Hour:
        return 3600;
    case Interval::Minute:
        return 60;
    case Interval::Second:
        return 1;
    default:
        // Day, DayOfYear and Weekday all step by one day in DateAdd; the month intervals never
        // reach this function there.
        return 86400;
    }
}

// DateAdd(interval, n, date): months keep the day, clamped to the month's end.
V fDateAdd(const V *a, int, ScriptHost &)
{
    const Interval interval = intervalArgument(a[0]);
    // n is rounded half to even, so DateAdd("d", 2.5, d) adds 2 days; it is read before a Null
    // date returns Null.
    const double n = roundHalfEven(numberArgument(a[1]));
    if (a[2].is(T::Null))
        return a[2];
    const double serial = toDateSerial(a[2]);
    double result = 0;
    if (interval == Interval::Year || interval == Interval::Quarter || interval == Interval::Month) {
        const DateTimeParts p = splitSerial(serial);
        const double months = p.date.year() * 12.0 + (p.date.month() - 1) + n * monthsPer(interval);
        // Floor keeps negative totals right: a month count of -1 is year -1, month index 11.
        const double year = std::floor(months / 12);
        requireArgument(year >= 100 && year <= 9999);
        const QDate first(int(year), int(months - year * 12) + 1, 1);
        // The day is clamped to the target month's length: one month after 31 Jan is 28 Feb in a
        // common year, and the time of day is kept.
        const QDate date(first.year(), first.month(), std::min(p.date.day(), first.daysInMonth()));
        result = serialFrom(date, secondsOfDay(p));
    } else {
        // Other intervals add seconds on the linear scale and map back, so days, weeks and hours
        // cross the zero date without a jump.
        result = serialFromLinear((linearSeconds(serial) + n * secondsPer(interval)) / 86400);
    }
    requireArgument(isDateInRange(result));
    return V::number(T::Date, result);
}

// The start of the week that holds `day`, as a day number.
std::int64_t weekStart(const QDate &date, int firstDay)
{
    // Steps back by the weekday's offset from the first day: with Sunday first, a Wednesday (4)
    // moves back 3 days.
    return dayNumber(date) - (weekdayFrom(date, firstDay) - 1);
}

double floorDiv(double a, double b)
{
    // Floors rather than truncates, so negative month or second counts fall into the right bucket.
    return std::floor(a / b);
}

// DateDiff(interval, d1, d2[, firstDay]): boundaries crossed from d1 to d2.
V fDateDiff(const V *a, int n, ScriptHost &)
{
    const Interval interval = intervalArgument(a[0]);
    // The first day of the week is argument 3; it and the interval are checked before a Null date
    // yields Null.
    const int firstDay = firstDayArgument(a, n, 3);
    if (a[1].is(T::Null) || a[2].is(T::Null))
        return V::null();
    const double from = toDateSerial(a[1]);
    const double to = toDateSerial(a[2]);
    const DateTimeParts p = splitSerial(from);
    const DateTimeParts q = splitSerial(to);
    double r = 0;
    switch (interval) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
        const int per = monthsPer(interval);
        // Counts boundaries crossed, not whole spans: from 31 Dec 2025 to 1 Jan 2026 the month
        // counts 24311 and 24312 fall in different twelves, so "yyyy" gives 1.
        r = floorDiv(q.date.year() * 12.0 + q.date.month() - 1, per)
            - floorDiv(p.date.year() * 12.0 + p.date.month() - 1, per);
        break;
    }
    case Interval::DayOfYear:
    case Interval::Day:
        // Times of day are ignored; only the calendar days count.
        r = double(dayNumber(q.date) - dayNumber(p.date));
        break;
    case Interval::Weekday:
        // Whole spans of seven days, truncated toward zero, so 13 days either way gives 1 or -1.
        r = std::trunc(double(dayNumber(q.date) - dayNumber(p.date)) / 7);
        break;
    case Interval::Week:
        // Both ends move to their week starts, so the difference is an exact multiple of 7 and
        // counts week starts crossed.
        r = double(weekStart(q.date, firstDay) - weekStart(p.date, firstDay)) / 7;
        break;
    default: {
        const double per = secondsPer(interval);
        // Flooring both linear second counts counts the hour, minute or second marks lying between
        // the two times.
        r = floorDiv(linearSeconds(to), per) - floorDiv(linearSeconds(from), per);
        break;
    }
    }
    // Results beyond the Long range are an Overflow.
    if (r < -2147483648.0 || r > 2147483647.0)
        throwScriptError(ScriptErrors::Overflow);
    return longResult(r);
}

// Week 1 contains 1 Jan (1), or is the first with four days of the year (2),
// or the first whole week (3); 0 is the convention's choice, 1 Jan.
std::int64_t firstWeekStart(int year, int firstDay, int rule)
{
    const QDate jan1(year, 1, 1);
    const std::int64_t start = weekStart(jan1, firstDay);
    // daysBefore is how many days of 1 Jan's week fall in the year before, 0 to 6; if 1 Jan is a
    // Thursday and weeks start on Sunday it is 4, so rule 2 moves week 1 to the following Sunday.
    const std::int64_t daysBefore = dayNumber(jan1) - start;
    if ((rule == 2 && daysBefore > 3) || (rule == 3 && daysBefore > 0))
        return start + 7;
    return start;
}

int weekOfYear(const QDate &date, int firstDay, int rule)
{
    std::int64_t start = firstWeekStart(date.year(), firstDay, rule);
    if (dayNumber(date) < start) // still in the last week of the year before
        start = firstWeekStart(date.year() - 1, firstDay, rule);
    // Whole weeks since week 1 began, counted from 1.
    return int((dayNumber(date) - start) / 7) + 1;
}

V fDatePart(const V *a, int n, ScriptHost &)
{
    const Interval interval = intervalArgument(a[0]);
    const int firstDay = firstDayArgument(a, n, 2);
    // The first day is argument 2 and the week rule argument 3, defaulting to 1; both are checked
    // before a Null date returns Null.
    const std::int32_t rule = optionalWhole(a, n, 3, 1);
    requireArgument(rule >= 0 && rule <= 3);
    if (a[1].is(T::Null))
        return a[1];
    const DateTimeParts p = splitSerial(toDateSerial(a[1]));
    switch (interval) {
    case Interval::Year:
        return integerResult(p.date.year());
    case Interval::Quarter:
        // Months 1-3 give quarter 1, months 10-12 give 4.
        return integerResult((p.date.month() - 1) / 3 + 1);
    case Interval::Month:
        return integerResult(p.date.month());
    case Interval::DayOfYear:
        return integerResult(p.date.dayOfYear());
    case Interval::Day:
        return integerResult(p.date.day());
    case Interval::Weekday:
        return integerResult(weekdayFrom(p.date, firstDay));
    case Interval::Week:
        // Rule 0 is handled as rule 1.
        return integerResult(weekOfYear(p.date, firstDay, rule == 0 ? 1 : rule));
    case Interval::Hour:
        return integerResult(p.hour);
    case Interval::Minute:
        return integerResult(p.minute);
    default:
        return integerResult(p.second);
    }
}

constexpr ScriptFunction kFunctions[] = {
    { "DateAdd", 3, 3, fDateAdd },
    { "DateDiff", 3, 5, fDateDiff },
    { "DatePart", 2, 4, fDatePart },
};

} // namespace

ScriptFunctionTable dateIntervalFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
