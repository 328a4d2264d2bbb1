/*
 * Implements the script's date and time built-ins and hands them out as one lookup table through
 * dateFunctions(). Each function takes the argument array, its count and the host, and returns a
 * ScriptValue. The readers (Year, Hour, Weekday and the like) pass their argument through
 * toDateSerial and splitSerial. The builders (DateSerial, TimeSerial) assemble a serial from day
 * numbers and seconds and range-check the result. The clock functions take the date from today()
 * and the time of day from the local wall clock, and Null passes through the readers unchanged.
 */
#include "common/Clock.h"
#include "tools/ScriptArguments.h"
#include "tools/ScriptCalendar.h"
#include "tools/ScriptConversions.h"
#include "tools/ScriptDateText.h"
#include "tools/ScriptError.h"
#include "tools/ScriptFunctionTables.h"

#include <QTime>

#include <cmath>

namespace quillane {
namespace {

using T = ScriptType;
using V = ScriptValue;

// Tags a serial as a Date value with no range check; the builders go through checkedDate instead.
V date(double serial)
{
    return V::number(T::Date, serial);
}

// A date built from parts must land between the years 100 and 9999.
V checkedDate(double serial)
{
    // Checked on the finished serial, because day or second offsets can carry a valid starting
    // date out of range.
    requireArgument(isDateInRange(serial));
    return date(serial);
}

double secondsSinceMidnight()
{
    // Local wall-clock time with its milliseconds kept as a fraction; Time and Now floor it to
    // whole seconds, Timer keeps the fraction.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

V fDate(const V *, int, ScriptHost &)
{
    return date(serialFrom(today()));
}

V fTime(const V *, int, ScriptHost &)
{
    // Day 0 plus a fraction, so a time with no date: 13:30:00 gives 48600 / 86400 = 0.5625.
    return date(std::floor(secondsSinceMidnight()) / 86400);
}

V fNow(const V *, int, ScriptHost &)
{
    return date(serialFrom(today(), std::floor(secondsSinceMidnight())));
}

V fTimer(const V *, int, ScriptHost &)
{
    return V::number(T::Single, float(secondsSinceMidnight()));
}

// DateSerial's parts are Integers; months and days beyond their range move
// into the next year or month.
std::int32_t part(const V &v)
{
    // Read as a whole number first, then held to the Integer range, so DateSerial(2026, 40000, 1)
    // is an Overflow rather than a far-off month.
    const std::int32_t n = wholeArgument(v);
    if (n < -32768 || n > 32767)
        throwScriptError(ScriptErrors::Overflow);
    return n;
}

V fDateSerial(const V *a, int, ScriptHost &)
{
    // Year and month fold into one month count so an out-of-range month carries: DateSerial(2026,
    // 14, 1) gives 2026 * 12 + 13 = 24325, which is year 2027 and month index 1, so 1 Feb 2027;
    // month 0 gives December of the year before.
    const std::int64_t months = std::int64_t(fullYear(part(a[0]))) * 12 + part(a[1]) - 1;
    // Floor division by hand, since C++ division truncates toward zero: a count of -1 gives (-1 -
    // 11) / 12 = -1, not 0.
    const std::int64_t year = months >= 0 ? months / 12 : (months - 11) / 12;
    // The year is checked before QDate is built from it.
    requireArgument(year >= 100 && year <= 9999);
    const QDate first(int(year), int(months - year * 12) + 1, 1);
    // The day is an offset from the month's first day, so day 0 is the last day of the month
    // before and day 32 runs into the next month.
    return checkedDate(serialFrom(dayNumber(first) + part(a[2]) - 1, 0));
}

V fTimeSerial(const V *a, int, ScriptHost &)
{
    // The total may be negative or exceed a day; floor splits it into whole days and a remainder
    // in [0, 86400): TimeSerial(25, 0, 0) is day 1 at 3600 s, TimeSerial(0, -1, 0) is day -1 at
    // 86340 s.
    const double seconds = part(a[0]) * 3600.0 + part(a[1]) * 60.0 + part(a[2]);
    const double day = std::floor(seconds / 86400);
    return checkedDate(serialFrom(std::int64_t(day), seconds - day * 86400));
}

// The date functions read numbers as serials and texts as dates; Null stays Null.
template <typename Part> V datePart(const V &v, Part part)
{
    if (v.is(T::Null))
        return v;
    // Any other type goes through the CDate rules, so numbers count as serials and texts are
    // parsed as dates.
    return integerResult(part(splitSerial(toDateSerial(v))));
}

V fYear(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.date.year(); });
}

V fMonth(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.date.month(); });
}

V fDay(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.date.day(); });
}

V fHour(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.hour; });
}

V fMinute(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.minute; });
}

V fSecond(const V *a, int, ScriptHost &)
{
    return datePart(a[0], [](const DateTimeParts &p) { return p.second; });
}

V fWeekday(const V *a, int n, ScriptHost &)
{
    // The optional first day of the week is argument 1; weekdayFrom counts from it.
    const int first = firstDayArgument(a, n, 1);
    return datePart(a[0], [first](const DateTimeParts &p) { return weekdayFrom(p.date, first); });
}

V fDateValue(const V *a, int, ScriptHost &)
{
    // Keeps the day and drops the time of day.
    return a[0].is(T::Null) ? a[0] : date(serialFrom(splitSerial(toDateSerial(a[0])).date));
}

V fTimeValue(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::Null))
        return a[0];
    const DateTimeParts p = splitSerial(toDateSerial(a[0]));
    // Keeps the time and drops the date, rescaling the seconds to a fraction of one day.
    return date((p.hour * 3600 + p.minute * 60 + p.second) / 86400.0);
}

V fIsDate(const V *a, int, ScriptHost &)
{
    if (a[0].is(T::Date))
        return V::boolean(true);
    // Only Date values and texts that parse count; a number gives False here even though
    // toDateSerial would accept it.
    return V::boolean(a[0].is(T::String) && parseDateText(a[0].text()).has_value());
}

V fMonthName(const V *a, int n, ScriptHost &)
{
    const std::int32_t month = wholeArgument(a[0]);
    requireArgument(month >= 1 && month <= 12);
    // The optional second argument asks for the three-letter form.
    return V::string(monthName(month, optionalFlag(a, n, 1, false)));
}

V fWeekdayName(const V *a, int n, ScriptHost &)
{
    const std::int32_t day = wholeArgument(a[0]);
    requireArgument(day >= 1 && day <= 7);
    const int first = firstDayArgument(a, n, 2);
    // Maps a day counted from the chosen first day (argument 2) onto Sunday-based numbering: with
    // Monday (2) first, day 1 gives (0 + 1) % 7 + 1 = 2, Monday.
    return V::string(weekdayName((day - 1 + first - 1) % 7 + 1, optionalFlag(a, n, 1, false)));
}

// The two counts bound the arguments: each function reads a[i] below the first count without
// checking n, and reaches later ones only through n.
constexpr ScriptFunction kFunctions[] = {
    { "Date", 0, 0, fDate },
    { "DateSerial", 3, 3, fDateSerial },
    { "DateValue", 1, 1, fDateValue },
    { "Day", 1, 1, fDay },
    { "Hour", 1, 1, fHour },
    { "IsDate", 1, 1, fIsDate },
    { "Minute", 1, 1, fMinute },
    { "Month", 1, 1, fMonth },
    { "MonthName", 1, 2, fMonthName },
    { "Now", 0, 0, fNow },
    { "Second", 1, 1, fSecond },
    { "Time", 0, 0, fTime },
    { "Timer", 0, 0, fTimer },
    { "TimeSerial", 3, 3, fTimeSerial },
    { "TimeValue", 1, 1, fTimeValue },
    { "Weekday", 1, 2, fWeekday },
    { "WeekdayName", 1, 3, fWeekdayName },
    { "Year", 1, 1, fYear },
};

} // namespace

ScriptFunctionTable dateFunctions()
{
    return scriptFunctionTable(kFunctions);
}

} // namespace quillane
