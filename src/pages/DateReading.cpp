#include "pages/DateReading.h"

#include <QRegularExpression>

#include <optional>

namespace quillane {
namespace {

int fullYear(int year, int digits)
{
    if (digits != 2)
        return year;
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
    if (yearDigits != 2 && yearDigits != 4)
        return {};
    return QDate(fullYear(year, yearDigits), month, day);
}

DateReading readable(QDate date)
{
    return {DateReading::Kind::Readable, date, {}};
}

DateReading unreadable(const QString &text)
{
    return {DateReading::Kind::Unreadable, {},
            QStringLiteral("the date \"%1\" is not a date this program reads (for example 2026-03-01 or 3/1/2026)")
                .arg(text)};
}

DateReading readNumeric(const NumericParts &parts, DateOrder order, const QString &text)
{
    if (parts.firstDigits == 4) { // year first: always year, month, day
        const QDate date(parts.first, parts.second, parts.third);
        return date.isValid() ? readable(date) : unreadable(text);
    }
    if (parts.firstDigits > 2)
        return unreadable(text);
    const auto inOrder = [&](DateOrder o) {
        return o == DateOrder::DayFirst ? dayMonthYear(parts.first, parts.second, parts.third, parts.thirdDigits)
                                        : dayMonthYear(parts.second, parts.first, parts.third, parts.thirdDigits);
    };
    const QDate chosen = inOrder(order);
    if (chosen.isValid())
        return readable(chosen);
    const DateOrder other = order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
    const QDate otherDate = inOrder(other);
    if (otherDate.isValid())
        return {DateReading::Kind::Ambiguous, {},
                QStringLiteral("the date \"%1\" reads only %2 (%3); choose that date order if it is meant")
                    .arg(text,
                         other == DateOrder::DayFirst ? QStringLiteral("day first") : QStringLiteral("month first"),
                         otherDate.toString(Qt::ISODate))};
    return unreadable(text);
}

QDate localeDate(const QString &text, const QLocale &locale)
{
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        date = locale.toDate(text, QLocale::LongFormat);
    if (date.isValid() && locale.dateFormat(QLocale::ShortFormat).count(QLatin1Char('y')) == 2 && date.year() < 1969)
        date = date.addYears(100); // Qt reads "yy" as 19yy; keep the window POSIX uses
    return date;
}

} // namespace

DateOrder dateOrderOf(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && month >= 0 && day < month ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

DateReading readDate(QStringView view, DateOrder order, const QLocale &locale)
{
    const QString text = view.trimmed().toString();
    if (text.isEmpty())
        return {};
    if (const std::optional<NumericParts> parts = numericParts(text))
        return readNumeric(*parts, order, text);
    const QDate date = localeDate(text, locale);
    if (date.isValid())
        return readable(date);
    return unreadable(text);
}

} // namespace quillane
