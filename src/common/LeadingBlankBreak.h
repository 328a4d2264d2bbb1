#pragma once

#include <QSyntaxHighlighter>

namespace quillane {

// Lets a line break follow a paragraph's leading run of blanks.
//
// Qt's line breaker never breaks before the first word of a paragraph, so
// "41 blanks, then Company Name" in a narrow field keeps the blanks and the
// first letters on one line and splits the word. Where the blanks fit on the
// line but the word after them does not, this widens the blanks just past the
// line's width: the breaker then ends the line after them, as it does for any
// run of blanks too wide for the line, and the word starts the next line whole.
// Only the layout changes; the text stays as it is.
class LeadingBlankBreak : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit LeadingBlankBreak(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace quillane
