#include "common/MultiLineField.h"

#include "common/LeadingBlankBreak.h"
#include "common/SelectionVisibility.h"

#include <QEvent>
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
