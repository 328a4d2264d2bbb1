#include "common/MultiLineField.h"

#include "common/LeadingBlankBreak.h"
#include "common/SelectionVisibility.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace quillane {

MultiLineField::MultiLineField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(1);
    m_blankBreak = new LeadingBlankBreak(document());
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { m_changeEnd = position + added; });
    connect(this, &QTextEdit::textChanged, this, &MultiLineField::dropExcess);
}

QString MultiLineField::text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void MultiLineField::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (plain == toPlainText())
        return;
    const Qt::Alignment keep = document()->defaultTextOption().alignment();
    setPlainText(plain);
    setAlignment(keep);
}

void MultiLineField::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

void MultiLineField::keepSelectionVisible()
{
    quillane::keepSelectionVisible(this);
}

void MultiLineField::setMaximumLength(int length)
{
    m_maximumLength = length;
    m_changeEnd = document()->characterCount() - 1;
    dropExcess();
}

// The end of what was just added goes, as much of it as is too much; the
// removal joins the edit that added it, so one undo takes back both.
void MultiLineField::dropExcess()
{
    if (m_maximumLength < 0 || m_dropping)
        return;
    qsizetype excess = text().size() - m_maximumLength;
    if (excess <= 0)
        return;
    const QString plain = toPlainText(); // one character per document position
    const int end = qBound(0, m_changeEnd, int(plain.size()));
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        excess -= plain.at(start) == QLatin1Char('\n') ? 2 : 1;
    }
    if (start > 0 && plain.at(start).isLowSurrogate())
        --start;
    m_dropping = true;
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    m_dropping = false;
    if (excess > 0) { // the change began too early to take it all: the end goes
        m_changeEnd = document()->characterCount() - 1;
        dropExcess();
    }
}

// Where the lines break depends on the line's width and the font.
void MultiLineField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    m_blankBreak->rehighlight();
}

void MultiLineField::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_blankBreak->rehighlight();
}

} // namespace quillane
