/*
 * Formats an exact Decimal from its two-decimal text. The whole part is regrouped with the
 * locale's separator every three digits from the right, then the locale's minus sign and decimal
 * point are added.
 */
#include "history/LocaleAmount.h"

namespace quillane {

QString localeAmount(const Decimal &amount, const QLocale &locale)
{
    // Through the exact text, so no digit is lost to floating point.
    QString plain = amount.toString(2);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.left(point);
    const QString fraction = plain.mid(point + 1);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // For "-1234567.89" the whole part "1234567" has 7 digits. A separator goes before
        // positions 1 and 4, giving "-1,234,567.89" in English. No separator is added when the
        // locale omits group separators.
        if (i > 0 && (whole.size() - i) % 3 == 0 && !(locale.numberOptions() & QLocale::OmitGroupSeparator))
            grouped += locale.groupSeparator();
        grouped += whole.at(i);
    }
    return (negative ? locale.negativeSign() : QString()) + grouped + locale.decimalPoint() + fraction;
}

} // namespace quillane
