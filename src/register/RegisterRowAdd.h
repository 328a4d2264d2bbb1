#pragma once

#include "common/Decimal.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVector>

namespace quillane {

class frmCheck2;

// Writes rows into the register page from outside (a booking the bank made
// that the register lacks) through the page's own typing path, so balances
// follow and the recovery copy keeps them. Until the next edit of the page,
// Ctrl+Z anywhere on the page takes the last added row out again.
class RegisterRowAdd : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString checkNumber;
        QDate date;
        QString description;
        Decimal amount; // signed: money out is negative
    };

    // The page's one adder, made on first use.
    static RegisterRowAdd &of(frmCheck2 &page);

    // The row written (1..31), or 0 when every row is taken.
    int add(const Row &row);
    // The first row after the last one in use; 0 when the page is full.
    int nextFreeRow() const;
    bool canUndo() const { return !m_added.isEmpty(); }
    // Takes the last added row out; its number, or 0 when none.
    int undo();

signals:
    void rowAdded(int row);
    void rowRemoved(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RegisterRowAdd(frmCheck2 &page);
    void enter(int row, const QStringList &texts);

    struct Added {
        int row = 0;
        QStringList before; // the row's cells as they were
    };

    frmCheck2 &m_page;
    QVector<Added> m_added;
    bool m_writing = false;
};

} // namespace quillane
