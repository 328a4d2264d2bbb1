/*
 * Cuts a long field text to an excerpt that states the full length.
 */
#include "pages/TextExcerpt.h"

#include <QLocale>

namespace quillane {

QString textExcerpt(const QString &text)
{
    if (text.size() <= kExcerptLength)
        return text;
    qsizetype cut = kExcerptLength - 1;
    // A low surrogate at index 39 means left(39) would end on half a pair, so one more is dropped.
    if (text.at(cut).isLowSurrogate())
        --cut;
    return QStringLiteral("%1\u2026 (%2 characters)")
        .arg(text.left(cut), QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(text.size())));
}

} // namespace quillane
