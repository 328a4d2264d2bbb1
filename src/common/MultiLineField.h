#pragma once

#include <QTextEdit>

namespace quillane {

// A plain multi-line text field. Its text uses CR LF between lines, as the
// saved pages do; the editor itself works with plain line feeds.
class MultiLineField : public QTextEdit {
    Q_OBJECT
public:
    explicit MultiLineField(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    // Keep the selection painted when the field loses the focus.
    void keepSelectionVisible();
};

} // namespace quillane
