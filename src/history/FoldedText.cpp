/*
 * Folds text one code point at a time into UTF-8 bytes. ASCII letters are lowered directly and
 * other code points are case folded through QChar, after accent marks are stripped by canonical
 * decomposition when asked.
 */
#include "history/FoldedText.h"

#include <QList>
#include <QString>

namespace quillane {
namespace {

void appendUtf8(char32_t c, QByteArray &out)
{
    // UTF-8 by range: é, U+00E9, takes the two-byte branch and becomes C3 A9.
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// One code point beyond ASCII: its canonical decomposition without the
// marks (é is e and a combining acute), then each part case folded.
void appendWithoutAccents(char32_t c, QByteArray &out)
{
    // A lone surrogate is written unchanged, with no normalizing or folding.
    if (QChar::isSurrogate(c)) {
        appendUtf8(c, out);
        return;
    }
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    for (const char32_t part : decomposed.toUcs4()) {
        if (!isMark(part))
            appendUtf8(QChar::toCaseFolded(part), out);
    }
}

} // namespace

void appendFolded(QStringView text, QByteArray &folded, AccentFolding accents)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            // ASCII needs no table: only A to Z change, each moved by the distance from A to a.
            folded.append(char(unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit));
            continue;
        }
        char32_t c = unit;
        // A high surrogate followed by a low one is one code point; ++i skips the low unit already
        // used.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        }
        if (accents == AccentFolding::Ignored)
            appendWithoutAccents(c, folded);
        else
            appendUtf8(QChar::isSurrogate(c) ? c : QChar::toCaseFolded(c), folded);
    }
}

QByteArray foldedText(QStringView text, AccentFolding accents)
{
    QByteArray folded;
    // Each UTF-16 unit gives at least one byte, so this is the fewest bytes the result can take.
    folded.reserve(text.size());
    appendFolded(text, folded, accents);
    return folded;
}

} // namespace quillane
