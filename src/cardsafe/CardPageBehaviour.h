#pragma once

#include <QHash>
#include <QObject>

namespace quillane {

class frmCheck4;

// The card page's live rules: a double-click empties a title or row 2's
// account or phone number, and a key pressed in row 2's phone number while it
// holds "+" writes the sum of Text1 (row 1's card name) and Text7 (row 2's
// account number) into Text10, row 2's expiration date.
class CardPageBehaviour : public QObject {
    Q_OBJECT
public:
    explicit CardPageBehaviour(frmCheck4 &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sumRowTwo();

    frmCheck4 &m_page;
    // Where double-clicks arrive (a title's viewport) -> the cell they empty.
    QHash<QObject *, int> m_emptiedByDoubleClick;
    QObject *m_sumKeyField = nullptr;
};

} // namespace quillane
