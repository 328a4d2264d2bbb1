/*
 * Reads and writes dates as text in one fixed US English form. Parsing runs in two passes: read()
 * splits the text into bare numbers, at most one h:mm[:ss] time, one month name and one AM/PM
 * marker. parseDateText then makes a lone number beside AM/PM the hour, checks the time and hands
 * the numbers to datePart, which gives them the roles of year, month and day by their count and
 * size. Formatting splits a serial with splitSerial and prints its parts, and the name functions
 * index the two English name tables.
 */
#include "tools/ScriptDateText.h"

#include "tools/ScriptCalendar.h"
#include "common/Clock.h"

#include <vector>

namespace quillane {
namespace {

// Index + 1 is the month number; weekdays likewise run from Sunday as 1.
const char *const kMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December" };
const char *const kWeekdays[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

// A name matches in full or by its first three letters (and "Sept").
int nameIndex(QStringView word, const char *const *names, int count)
{
    // Returns the 1-based position of the first name matched, 0 for none; index 8 is September,
    // which also takes "Sept".
    for (int i = 0; i < count; ++i) {
        const QLatin1String name(names[i]);
        if (word.compare(name, Qt::CaseInsensitive) == 0
            || word.compare(name.left(3), Qt::CaseInsensitive) == 0
            || (i == 8 && word.compare(QLatin1String("Sept"), Qt::CaseInsensitive) == 0))
            return i + 1;
    }
    return 0;
}

// A number with the count of digits written, so "026" counts as three digits and stays year 26
// instead of going through fullYear.
struct DateNumber {
    int value;
    int digits;
};

bool looksLikeYear(const DateNumber &n)
{
    // Three or more digits, or a value no day can take, marks a year.
    return n.digits >= 3 || n.value > 31;
}

// What the text holds, before the parts are given their roles.
struct DateReading {
    std::vector<DateNumber> numbers; // outside the time
    int monthByName = 0;
    int time[3] = { -1, 0, 0 }; // hour -1: no h:mm
    int meridiem = 0; // 1 AM, 2 PM
};

bool isSeparator(QChar c)
{
    // Each of these only splits tokens, so "2026-01-31" and "2026/01/31" read alike.
    return c == u'/' || c == u'-' || c == u',' || c == u' ' || c == u'\t';
}

int readDigits(QStringView text, qsizetype &i, int *digits)
{
    int value = 0;
    *digits = 0;
    // Stops after six digits; read() then rejects a seventh, so the value stays within int.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && *digits < 6) {
        value = value * 10 + (text[i].unicode() - '0');
        ++*digits;
        ++i;
    }
    return value;
}

bool readTime(QStringView text, qsizetype &i, DateReading &r, int hour)
{
    // A second time in one text fails.
    if (r.time[0] >= 0)
        return false;
    // Called with i on the first ':' and the hour already read; minutes and seconds each need one
    // or two digits, and seconds may be left out.
    r.time[0] = hour;
    for (int part = 1; part < 3 && i < text.size() && text[i] == u':'; ++part) {
        ++i;
        int digits = 0;
        r.time[part] = readDigits(text, i, &digits);
        if (digits == 0 || digits > 2)
            return false;
    }
    // A third ':' fails, so "1:02:03:04" is no time.
    return i >= text.size() || text[i] != u':';
}

std::optional<DateReading> read(QStringView text)
{
    DateReading r;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isSeparator(c)) {
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            int digits = 0;
            const int value = readDigits(text, i, &digits);
            // More than six digits in a row makes the text no date.
            if (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
                return std::nullopt;
            if (i < text.size() && text[i] == u':') {
                // An hour written with more than two digits fails.
                if (digits > 2 || !readTime(text, i, r, value))
                    return std::nullopt;
            } else {
                r.numbers.push_back({ value, digits });
            }
        } else if (c.isLetter()) {
            const qsizetype start = i;
            while (i < text.size() && text[i].isLetter())
                ++i;
            const QStringView word = text.mid(start, i - start);
            // AM/PM and a month name are each taken once; a repeat falls through to the weekday
            // check and fails there, as does any word that is no name.
            if (word.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0 && !r.meridiem)
                r.meridiem = 1;
            else if (word.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 && !r.meridiem)
                r.meridiem = 2;
            else if (const int month = nameIndex(word, kMonths, 12); month && !r.monthByName)
                r.monthByName = month;
            else if (!nameIndex(word, kWeekdays, 7)) // a weekday name is only decoration
                return std::nullopt;
        } else {
            // Any other character, such as '.', makes the text no date.
            return std::nullopt;
        }
    }
    // An empty text gives an empty reading, which parseDateText turns into nullopt.
    return r;
}

// Year, month and day from the numbers; an invalid QDate when they fit no date.
QDate datePart(const DateReading &r)
{
    const std::vector<DateNumber> &n = r.numbers;
    // Missing parts default to the current year and day 1.
    int year = today().year();
    int month = r.monthByName;
    int day = 1;
    DateNumber yearNumber { year, 4 };
    if (month) {
        // With a month name, one number is the year or the day, two are year and day in either
        // order, and more fail.
        if (n.size() == 1) {
            if (looksLikeYear(n[0]))
                yearNumber = n[0]; // "January 2026": its first day
            else
                day = n[0].value;
        } else if (n.size() == 2) {
            const bool yearFirst = looksLikeYear(n[0]);
            // When the first does not look like a year, the second is taken as the year whatever
            // its size.
            yearNumber = yearFirst ? n[0] : n[1];
            day = yearFirst ? n[1].value : n[0].value;
        } else {
            return {};
        }
    } else if (n.size() == 3) {
        // Three numbers read as y/m/d when the first looks like a year, else as m/d/y.
        if (looksLikeYear(n[0])) {
            yearNumber = n[0];
            month = n[1].value;
            day = n[2].value;
        } else {
            yearNumber = n[2];
            month = n[0].value;
            day = n[1].value;
        }
    } else if (n.size() == 2) {
        // Two numbers read as year and month (day 1) when either looks like a year, else as month
        // and day of the current year.
        if (looksLikeYear(n[0]) || looksLikeYear(n[1])) {
            const bool yearFirst = looksLikeYear(n[0]);
            yearNumber = yearFirst ? n[0] : n[1];
            month = yearFirst ? n[1].value : n[0].value;
        } else {
            month = n[0].value;
            day = n[1].value;
        }
    } else {
        return {};
    }
    // "31/1/2026" first reads as month 31, day 1 and is swapped to 31 Jan; "13/13" stays as it is
    // and fails as a date.
    if (month > 12 && day <= 12) // cannot be a month: the day comes first
        std::swap(month, day);
    // Only one- or two-digit years go through fullYear; the check below then rejects written years
    // under 100.
    year = yearNumber.digits <= 2 ? fullYear(yearNumber.value) : yearNumber.value;
    if (year < 100 || year > 9999)
        return {};
    // QDate is invalid for impossible days such as 30 Feb, which parseDateText turns into nullopt.
    return QDate(year, month, day);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<double> parseDateText(QStringView text)
{
    std::optional<DateReading> r = read(text);
    if (!r)
        return std::nullopt;
    // "3 PM": a lone number (or one after a full date) with AM/PM is the hour.
    const std::size_t hourAt = r->monthByName ? 3 : 4; // after a full date, or alone
    // hourAt is one more than the numbers a full date uses: a month name and two numbers, or three
    // numbers. "1/31/2026 3 PM" has four numbers, so 3 becomes the hour; "3 PM" has one and no
    // month name.
    if (r->meridiem && r->time[0] < 0 && (r->numbers.size() == hourAt || (r->numbers.size() == 1 && !r->monthByName))) {
        r->time[0] = r->numbers.back().value;
        r->numbers.pop_back();
    }
    const bool hasTime = r->time[0] >= 0;
    // AM or PM with no hour to attach to fails, as in "Jan 3 PM".
    if (r->meridiem && !hasTime)
        return std::nullopt;
    double seconds = 0;
    if (hasTime) {
        int hour = r->time[0];
        if (r->meridiem) {
            if (hour > 12)
                return std::nullopt;
            // 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15.
            hour = hour % 12 + (r->meridiem == 2 ? 12 : 0);
        }
        if (hour > 23 || r->time[1] > 59 || r->time[2] > 59)
            return std::nullopt;
        seconds = hour * 3600 + r->time[1] * 60 + r->time[2];
    }
    if (r->numbers.empty() && !r->monthByName)
        return hasTime ? std::optional<double>(seconds / 86400) : std::nullopt;
    const QDate date = datePart(*r);
    if (!date.isValid())
        return std::nullopt;
    return serialFrom(date, seconds);
}

QString shortDateText(double serial)
{
    const QDate d = splitSerial(serial).date;
    // Month and day are not padded.
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QString longDateText(double serial)
{
    const QDate d = splitSerial(serial).date;
    return QStringLiteral("%1, %2 %3, %4")
        .arg(weekdayName(weekdayFrom(d, 1), false), monthName(d.month(), false))
        .arg(d.day())
        .arg(d.year());
}

QString longTimeText(double serial)
{
    const DateTimeParts p = splitSerial(serial);
    return QStringLiteral("%1:%2:%3 %4")
        .arg(p.hour % 12 == 0 ? 12 : p.hour % 12)
        .arg(twoDigits(p.minute), twoDigits(p.second), p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString shortTimeText(double serial)
{
    const DateTimeParts p = splitSerial(serial);
    // 24-hour clock, both parts padded to two digits.
    return twoDigits(p.hour) + QLatin1Char(':') + twoDigits(p.minute);
}

QString generalDateText(double serial)
{
    const DateTimeParts p = splitSerial(serial);
    const bool hasTime = p.hour || p.minute || p.second;
    // Day number 0 is the zero date and prints as time only, even at midnight, so serial 0 reads
    // "12:00:00 AM".
    if (!hasTime)
        return dayNumber(p.date) == 0 ? longTimeText(serial) : shortDateText(serial);
    if (dayNumber(p.date) == 0)
        return longTimeText(serial);
    return shortDateText(serial) + QLatin1Char(' ') + longTimeText(serial);
}

QString monthName(int month, bool abbreviated)
{
    // Expects month 1-12 (and weekday 1-7 below) with no check of its own; MonthName and
    // WeekdayName check before calling.
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return abbreviated ? name.left(3) : name;
}

QString weekdayName(int weekday, bool abbreviated)
{
    const QString name = QString::fromLatin1(kWeekdays[weekday - 1]);
    return abbreviated ? name.left(3) : name;
}

} // namespace quillane
