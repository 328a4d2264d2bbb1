/*
 * Decides, per paragraph, whether the paragraph's leading blanks fit the line while the word after
 * them does not, and if so gives those blanks enough letter spacing to overflow the line. Qt's
 * layout then ends the line after the blanks. highlightBlock measures with the document's default
 * font and text width, so it has to run again whenever either of them changes.
 */
#include "common/LeadingBlankBreak.h"

#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QTextDocument>

namespace quillane {
namespace {

int runOfBlanks(const QString &text, int from)
{
    int end = from;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return end - from;
}

int runOfNonBlanks(const QString &text, int from)
{
    int end = from;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return end - from;
}

} // namespace

LeadingBlankBreak::LeadingBlankBreak(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void LeadingBlankBreak::highlightBlock(const QString &text)
{
    // The usable width is textWidth less the margin on both sides. A document without a set width
    // has textWidth -1, so the check below returns at once.
    const qreal lineWidth = document()->textWidth() - 2 * document()->documentMargin();
    const int blanks = runOfBlanks(text, 0);
    if (lineWidth <= 0 || blanks == 0 || blanks == text.size())
        return;
    const QFontMetricsF metrics(document()->defaultFont());
    const qreal blanksWidth = metrics.horizontalAdvance(text.left(blanks));
    const qreal wordWidth = metrics.horizontalAdvance(text.mid(blanks, runOfNonBlanks(text, blanks)));
    if (blanksWidth > lineWidth || blanksWidth + wordWidth <= lineWidth)
        return;
    QTextCharFormat wider;
    wider.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // The spacing is added to each of the blanks, so their total width grows past the line by one
    // pixel per blank. For example, 4 blanks of 40 px on a 100 px line get (100 - 40) / 4 + 1 = 16
    // each, and 40 + 4 * 16 = 104 > 100.
    wider.setFontLetterSpacing((lineWidth - blanksWidth) / blanks + 1);
    setFormat(0, blanks, wider);
}

} // namespace quillane
