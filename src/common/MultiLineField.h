#pragma once

#include <QTextEdit>

class QSyntaxHighlighter;

namespace quillane {

// A plain multi-line text field. Its text uses CR LF between lines, as the
// saved pages do; the editor itself works with plain line feeds. A run of
// blanks is a place to break a line, even at the start of a paragraph.
class MultiLineField : public QTextEdit {
    Q_OBJECT
public:
    explicit MultiLineField(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    // Keep the selection painted when the field loses the focus.
    void keepSelectionVisible();
    // The most UTF-16 units text() may have (a line break counts as its two
    // units CR LF); what typing or pasting adds beyond it is dropped, as a
    // one-line field drops it. Negative: no limit.
    void setMaximumLength(int length);
    int maximumLength() const { return m_maximumLength; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void dropExcess();

    QSyntaxHighlighter *m_blankBreak;
    int m_maximumLength = -1;
    int m_changeEnd = 0; // where the last change to the document ended
    bool m_dropping = false;
};

} // namespace quillane
