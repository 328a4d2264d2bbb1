#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class QLabel;

namespace quillane {

class frmCheck2;
class RegisterPageBehaviour;

// Makes emptying the page undoable: Clear (button or Escape) and "Save this
// page when Full" keep the page as it was, and the next Ctrl+Z, wherever the
// focus is on the page, brings back every field, the starting balance and
// the labels. A bar over the page says so until the next edit, after which
// Ctrl+Z is the fields' own again.
class RegisterClearUndo : public QObject {
    Q_OBJECT
public:
    static inline const QString kBarText = QStringLiteral("Page cleared. Undo (Ctrl+Z)");

    RegisterClearUndo(frmCheck2 &page, RegisterPageBehaviour &behaviour);

    // The page is about to be emptied: keeps it and offers the undo. A page
    // emptied again before any edit keeps the page it had before the first.
    void keepPageBeforeClearing();
    bool isOffered() const { return m_kept.has_value(); }
    void undo();

    QLabel *bar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void withdraw();

    struct KeptPage {
        QStringList texts;
        QString label1;
        QString label2;
        QString label3;
    };

    frmCheck2 &m_page;
    RegisterPageBehaviour &m_behaviour;
    QLabel *m_bar;
    std::optional<KeptPage> m_kept;
};

} // namespace quillane
