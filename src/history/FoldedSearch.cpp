#include "history/FoldedSearch.h"

#include <QVarLengthArray>

namespace quillane {
namespace {

using FoldedText = QVarLengthArray<char16_t, 256>;

void appendCodePoint(FoldedText &folded, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        folded.append(QChar::highSurrogate(codePoint));
        folded.append(QChar::lowSurrogate(codePoint));
    } else {
        folded.append(char16_t(codePoint));
    }
}

void fold(QStringView text, FoldedText &folded)
{
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            folded.append(unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendCodePoint(folded, QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
            ++i;
        } else {
            appendCodePoint(folded, QChar::toCaseFolded(char32_t(unit)));
        }
    }
}

} // namespace

FoldedSearch::FoldedSearch(QStringView text)
{
    FoldedText folded;
    fold(text, folded);
    m_folded = QStringView(folded.constData(), folded.size()).toString();
}

bool FoldedSearch::isIn(QStringView text) const
{
    if (m_folded.isEmpty())
        return true;
    if (text.size() < m_folded.size())
        return false;
    FoldedText folded;
    fold(text, folded);
    return QStringView(folded.constData(), folded.size()).contains(m_folded);
}

} // namespace quillane
