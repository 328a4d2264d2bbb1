#pragma once

#include "statements/FolderRegister.h"
#include "statements/ReconcileWorksheet.h"
#include "statements/ReconciliationRecord.h"

#include <QVector>

#include <optional>

namespace quillane {

// One statement being reconciled against a folder's pages: the matches the
// program found, the user's own matches and unmatches, the bookings added to
// the register, and the worksheet they give. Every step can be undone.
class ReconcileSession {
public:
    ReconcileSession() = default;
    // The folder as FolderRegister read it.
    ReconcileSession(QString statementFile, Statement statement, FolderRegister folder);
    // `pages` in their order; `earlier` the folder's finished reconciliations.
    ReconcileSession(QString statementFile, Statement statement, QVector<PageTransactions> pages,
                     const QVector<Reconciliation> &earlier);

    const Statement &statement() const { return m_statement; }
    const QVector<StatementTransaction> &bookings() const { return m_bookings; }
    const QVector<RegisterEntry> &entries() const { return m_entries; }
    const MatchResult &result() const { return m_result; }
    QString statementFile() const { return m_statementFile; }
    // The account of the folder's last reconciliation; empty when none named one.
    QString lastAccountId() const { return m_lastAccountId; }
    // The folder's pages that could not be read, with why; the rest are reconciled.
    const QStringList &skippedPages() const { return m_skippedPages; }
    bool accountDiffers() const;

    std::optional<Decimal> closingBalance() const { return m_closing; }
    void setClosingBalance(std::optional<Decimal> closing) { m_closing = closing; }
    Decimal registerBalance() const;
    // Empty until a closing balance is known.
    std::optional<Worksheet> worksheet() const;
    QString hintText(const WorksheetHint &hint) const;

    // A bank-only or ambiguous booking paired with an unmatched row, or a
    // row only in the register up to the end. False (and nothing changed)
    // when either is taken or they are not a possible pair.
    bool matchByHand(int booking, int entry);
    // A matched pair undone: the booking goes back to "only in the bank",
    // the row to "only in the register".
    bool unmatch(int booking);
    // A bank-only booking written into the register as row `row` of
    // `pageFile`: the new row is matched to it.
    bool addedToRegister(int booking, const QString &pageFile, int row);
    // The row added for this booking was taken out of the register again.
    bool addRemoved(int booking);
    // The program saved a page under another name (Save this page when
    // Full): its rows, matched or added, now belong to that file. Not a step.
    void pageRenamed(const QString &from, const QString &to);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // The booking the undone (or redone) step added to the register, else -1.
    struct Step {
        bool done = false;
        int addedBooking = -1;
        bool wasAdd = false; // undone: the row leaves the register; redone: it comes back
    };
    Step undo();
    Step redo();

    // What Finish records; ready only when the worksheet balances.
    Reconciliation reconciliation(QDate finished) const;

private:
    struct State {
        QVector<RegisterEntry> entries;
        MatchResult result;
        Decimal added; // what rows added to the register change its balance by
        int addedBooking = -1; // the step that led here added this booking
    };
    State state() const;
    void restore(const State &state);
    void remember(int addedBooking);
    void leaveListsOf(int booking, int entry);
    int pairOf(int booking) const;

    QString m_statementFile;
    Statement m_statement;
    QVector<StatementTransaction> m_bookings;
    QVector<PageTransactions> m_pages;
    QVector<RegisterEntry> m_entries;
    MatchResult m_result;
    Decimal m_registerBalance;
    Decimal m_added;
    std::optional<Decimal> m_closing;
    QString m_lastAccountId;
    QStringList m_skippedPages;
    QVector<State> m_undo;
    QVector<State> m_redo;
};

} // namespace quillane
