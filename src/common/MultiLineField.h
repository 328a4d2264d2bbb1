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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSyntaxHighlighter *m_blankBreak;
};

} // namespace quillane
