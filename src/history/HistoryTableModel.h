#pragma once

#include "common/MarkTints.h"
#include "history/HistoryLedger.h"
#include "statements/ClearedMarks.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>

#include <functional>

namespace quillane {

// The history's transactions and warnings as a table, through the search and
// date range, sorted by any column. Holds only the order of the rows shown;
// the figures stay in the ledger.
class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Page, Row, CheckNumber, Description, Payment, Deposit, Balance, Cleared, ColumnCount };
    static constexpr QRgb kWarningColour = marktint::kUnusual;

    explicit HistoryTableModel(const HistoryLedger &ledger, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Changes the ledger (through `change`) and reads every row again, in
    // the same sort.
    void ledgerChanged(const std::function<void()> &change = {});
    // What a ledger built elsewhere needs done to it before it is handed to
    // ledgerChanged(), so that this model has nothing big left to do on the
    // window's thread: its sort made there. Empty when there is no sort.
    std::function<void(HistoryLedger &)> sortWhereBuilt() const;
    void setFilter(const HistoryFilter &filter);
    const HistoryFilter &filter() const { return m_filter; }
    // What the folder's reconciliations say about each row.
    void setClearedMarks(ClearedMarks marks);
    const ClearedMarks &clearedMarks() const { return m_marks; }
    ClearedState clearedState(int entry) const;
    // Hides the rows the bank has confirmed (a row changed since is shown).
    void setNotClearedOnly(bool notClearedOnly);
    bool notClearedOnly() const { return m_notClearedOnly; }
    const HistorySelection &selection() const { return m_selection; }

    int entryAt(int row) const { return m_selection.entries.at(row); }
    int rowOfEntry(int entry) const { return int(m_selection.entries.indexOf(entry)); }

    // A sort of more entries than this is not made on the window's thread
    // when someone listens to sortWanted().
    static constexpr int kSortedHereAtMost = 5000;

signals:
    // The rows shown changed (search, range, sort or new pages).
    void selectionChanged();
    // A sort too big for the window's thread was asked for: the rows keep
    // their order until a ledger made with sortWhereBuilt() comes in.
    void sortWanted();

private:
    void reselect();
    HistoryFilter effectiveFilter() const;
    QString displayText(int entry, int column) const;

    const HistoryLedger &m_ledger;
    QLocale m_locale;
    HistoryFilter m_filter;
    ClearedMarks m_marks;
    bool m_notClearedOnly = false;
    int m_sortColumn = -1; // -1: the ledger's own order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QVector<int> m_sorted; // every entry, in the sort asked for
    HistorySelection m_selection;
};

} // namespace quillane
