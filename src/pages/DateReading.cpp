/*
 * Reads the free text of a Date field into a DateReading. It tries, in turn, numbers with a year,
 * a month and day alone, and then the locale's short and long formats. Numeric forms are read in
 * the order asked for first and, failing that, in the other order, with a note in reason.
 * numericDateFormat and dateOrderOf take that order from the locale, so what the register writes
 * reads back as the same day. dateNear later gives a year to a NoYear reading.
 */
#include "pages/DateReading.h"

#include <QRegularExpression>

#include <optional>

namespace quillane {
namespace {

int fullYear(int year, int digits)
{
    if (digits != 2)
        return year;
    // Only two-digit years move: 68 → 2068, 69 → 1969. Other lengths come back as written, for
    // dayMonthYear to judge.
    return year <= 68 ? 2000 + year : 1900 + year;
}

struct NumericParts {
    int first = 0;
    int second = 0;
    int third = 0;
    int firstDigits = 0;
    int thirdDigits = 0;
};

std::optional<NumericParts> numericParts(const QString &text)
{
    // The second separator must repeat the first (\2), so "3/1-2026" does not match. Blanks around
    // separators and one trailing dot are allowed.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})\\s*([/.\\-])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{1,4})\\.?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    NumericParts parts;
    parts.first = match.captured(1).toInt();
    parts.second = match.captured(3).toInt();
    parts.third = match.captured(4).toInt();
    parts.firstDigits = int(match.capturedLength(1));
    parts.thirdDigits = int(match.capturedLength(4));
    return parts;
}

QDate dayMonthYear(int day, int month, int year, int yearDigits)
{
    // A one- or three-digit last group gives an invalid date, so that order fails.
    if (yearDigits != 2 && yearDigits != 4)
        return {};
    return QDate(fullYear(year, yearDigits), month, day);
}

DateReading readable(QDate date)
{
    return {DateReading::Kind::Readable, date, 0, 0, {}};
}

DateReading unreadable(const QString &text)
{
    return {DateReading::Kind::Unreadable, {}, 0, 0,
            QStringLiteral("the date \"%1\" is not a date this program reads (for example 2026-03-01 or 3/1/2026)")
                .arg(text)};
}

QString orderName(DateOrder order)
{
    return order == DateOrder::DayFirst ? QStringLiteral("day first") : QStringLiteral("month first");
}

DateOrder otherOrder(DateOrder order)
{
    return order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
}

DateReading readNumeric(const NumericParts &parts, DateOrder order, const QString &text)
{
    // "2026/3/1" reads as 2026-03-01 whatever the order asked for.
    if (parts.firstDigits == 4) { // year first: always year, month, day
        const QDate date(parts.first, parts.second, parts.third);
        return date.isValid() ? readable(date) : unreadable(text);
    }
    // A three-digit first group fits neither a day, a month nor a year-first date.
    if (parts.firstDigits > 2)
        return unreadable(text);
    const auto inOrder = [&](DateOrder o) {
        return o == DateOrder::DayFirst ? dayMonthYear(parts.first, parts.second, parts.third, parts.thirdDigits)
                                        : dayMonthYear(parts.second, parts.first, parts.third, parts.thirdDigits);
    };
    // Example: "13/1/2026" read month first has month 13, which is invalid. Day first gives
    // 2026-01-13, returned as OtherOrder with a note.
    const QDate chosen = inOrder(order);
    if (chosen.isValid())
        return readable(chosen);
    const DateOrder other = otherOrder(order);
    const QDate otherDate = inOrder(other);
    if (otherDate.isValid())
        return {DateReading::Kind::OtherOrder, otherDate, 0, 0,
                QStringLiteral("the date \"%1\" reads only %2: read as %3").arg(text, orderName(other),
                                                                               otherDate.toString(Qt::ISODate))};
    return unreadable(text);
}

// Any year that has 29 February, to check a month and day alone.
constexpr int kLeapYear = 2000;

std::optional<DateReading> readWithoutYear(const QString &text, DateOrder order)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\s*[/.\\-]\\s*(\\d{1,2})\\.?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int second = match.captured(2).toInt();
    const auto monthDay = [&](DateOrder o) { return o == DateOrder::DayFirst ? std::pair(second, first) : std::pair(first, second); };
    const auto [month, day] = monthDay(order);
    // 2000 is a leap year, so "2/29" passes here; dateNear later decides whether a year near the
    // page has that day.
    if (QDate(kLeapYear, month, day).isValid())
        return DateReading{DateReading::Kind::NoYear, {}, month, day, {}};
    const DateOrder other = otherOrder(order);
    const auto [otherMonth, otherDay] = monthDay(other);
    if (!QDate(kLeapYear, otherMonth, otherDay).isValid())
        return unreadable(text);
    // Read in the other order, the kind stays NoYear (not OtherOrder), and only reason carries the
    // note.
    return DateReading{DateReading::Kind::NoYear, {}, otherMonth, otherDay,
                       QStringLiteral("the date \"%1\" reads only %2: read as month %3, day %4")
                           .arg(text, orderName(other))
                           .arg(otherMonth)
                           .arg(otherDay)};
}

QDate localeDate(const QString &text, const QLocale &locale)
{
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = locale.toDate(text, QLocale::LongFormat);
    // Only a short format with exactly two 'y's is adjusted. Qt reads "1/3/50" as 1950, and adding
    // 100 years makes it 2050, the same split as fullYear.
    if (date.isValid() && locale.dateFormat(QLocale::ShortFormat).count(QLatin1Char('y')) == 2 && date.year() < 1969)
        date = date.addYears(100); // Qt reads "yy" as 19yy; keep the window POSIX uses
    return date;
}

} // namespace

QString numericDateFormat(const QLocale &locale)
{
    // The C locale gets a fixed numeric format instead of its own short date.
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "dd/MM/yyyy" becomes "dd/MM/yy".
    if (!format.startsWith(QLatin1Char('y'))) // a two-digit year first would read as a day
        format.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    // "MMMM" must be replaced before "MMM": the other way round, "MMMM" would become "MMM" and
    // stay a month name.
    format.replace(QLatin1String("MMMM"), QLatin1String("MM"));
    format.replace(QLatin1String("MMM"), QLatin1String("MM"));
    return format;
}

DateOrder dateOrderOf(const QLocale &locale)
{
    const QString format = numericDateFormat(locale);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    // A format lacking either letter, or with 'M' first, is read month first.
    return day >= 0 && month >= 0 && day < month ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

DateReading readDate(QStringView view, DateOrder order, const QLocale &locale)
{
    const QString text = view.trimmed().toString();
    // Blank text gives a Blank reading with no reason, so no problem is reported for it.
    if (text.isEmpty())
        return {};
    if (const std::optional<NumericParts> parts = numericParts(text))
        return readNumeric(*parts, order, text);
    if (std::optional<DateReading> partial = readWithoutYear(text, order))
        return *partial;
    const QDate date = localeDate(text, locale);
    if (date.isValid())
        return readable(date);
    return unreadable(text);
}

std::optional<QDate> dateNear(int month, int day, QDate reference)
{
    if (!reference.isValid())
        return std::nullopt;
    std::optional<QDate> nearest;
    // Tries the reference's year and one on each side, keeping the candidate fewest days away.
    // With strict <, the earlier year wins a tie. Example: reference 2026-01-10 and 12/28 gives
    // 2025-12-28 (13 days), not 2026-12-28.
    for (int year = reference.year() - 1; year <= reference.year() + 1; ++year) {
        const QDate candidate(year, month, day);
        if (candidate.isValid() && (!nearest || qAbs(reference.daysTo(candidate)) < qAbs(reference.daysTo(*nearest))))
            nearest = candidate;
    }
    // A 29 February with no leap year among the three candidates leaves nearest empty. A day more
    // than six months off is also refused.
    if (!nearest || *nearest < reference.addMonths(-6) || *nearest > reference.addMonths(6))
        return std::nullopt;
    return nearest;
}

} // namespace quillane
