#pragma once

#include "register/RegisterFieldTints.h"
#include "register/RegisterRecalculation.h"
#include "register/RegisterWindowTexts.h"

#include <QHash>
#include <QObject>

namespace quillane {

class frmCheck2;

// The register page's live rules. Every change of an amount, sign, balance or
// the starting balance recalculates the page at once, so the page always
// shows what a constant poll would show, and nothing runs while the user
// does nothing. Amounts that cannot be read, or that are unusual, are
// tinted with a tooltip saying why. Also the sign, date and label clicks, the keys in row 1's
// sign, and the last-balance carry when Timer2 fires.
class RegisterPageBehaviour : public QObject {
    Q_OBJECT
public:
    explicit RegisterPageBehaviour(frmCheck2 &page);

    // While a batch is open, changes do not recalculate; closing the last
    // batch recalculates once (a load of 225 fields is one pass, not 225).
    class Batch {
    public:
        explicit Batch(RegisterPageBehaviour &behaviour);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        RegisterPageBehaviour &m_behaviour;
    };

    void recalculate();
    // The page was filled from a file or a copy (see RegisterRecalculation).
    void forgetWrittenTexts() { m_recalculation.forgetWrittenTexts(); }
    // Text1 := the balance carried last (Label2), as a label click does.
    void restoreCarriedBalance();
    // The balance a new page would carry: the lowest one the page shows.
    QString lastShownBalance() const;
    // Starts Timer2, whose tick carries `lastBalance` into the new page;
    // after a saved full page the tick also announces the new page.
    void startCarry(const QString &lastBalance, bool afterSavedPage);
    // The page emptied is back: the carry does not come.
    void cancelCarry();
    // A page from a file is in view: the carry labels show its starting
    // balance as the balance carried into it, not an earlier page's.
    void showCarryOfOpenedPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fieldChanged(int number);
    void carryLastBalance();
    void clicked(QObject *watched);
    void doubleClicked(QObject *watched);

    frmCheck2 &m_page;
    RegisterWindowTexts m_texts;
    RegisterRecalculation m_recalculation;
    RegisterFieldTints m_tints;
    QString m_carried; // what Timer2's tick carries
    bool m_carryAfterSavedPage = false;
    QHash<QObject *, int> m_signRows;
    QHash<QObject *, int> m_dateRows;
    QObject *m_doubleClicked = nullptr;
    int m_batchDepth = 0;
    bool m_recalculating = false;
};

} // namespace quillane
