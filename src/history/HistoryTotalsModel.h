/*
 * A read-only table model over PeriodTotal rows. One TotalsPeriod for the whole table decides how
 * the first column and the balance header read. totals() and period() return exactly what
 * setTotals last stored.
 */
#pragma once

#include "history/HistoryLedger.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace quillane {

// Paid out, paid in, net and the closing balance, one row per month or year.
class HistoryTotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // ColumnCount stays last: its value is the number of real columns, used by columnCount and the
    // header-change range.
    enum Column { Period, PaidOut, PaidIn, Net, ClosingBalance, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setTotals(QVector<PeriodTotal> totals, TotalsPeriod period);
    const QVector<PeriodTotal> &totals() const { return m_totals; }
    TotalsPeriod period() const { return m_period; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<PeriodTotal> m_totals;
    TotalsPeriod m_period = TotalsPeriod::Month;
    QLocale m_locale;
};

} // namespace quillane
