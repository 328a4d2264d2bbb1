/*
 * Holds one row of totals per month or year and shows each as the period followed by four money
 * columns. setTotals swaps in both the rows and the period under one model reset. data and
 * headerData then read only those two members and a default QLocale. The Period and ClosingBalance
 * columns show the period's own text and header title, and the money cells go through
 * localeAmount.
 */
#include "history/HistoryTotalsModel.h"

#include "history/LocaleAmount.h"

namespace quillane {

void HistoryTotalsModel::setTotals(QVector<PeriodTotal> totals, TotalsPeriod period)
{
    // Compared before the reset assigns m_period. Only a change of period renames the Period and
    // ClosingBalance headers ("Month" to "Year"), so only then are all header sections announced
    // as changed.
    const bool periodChanged = period != m_period;
    beginResetModel();
    m_totals = std::move(totals);
    m_period = period;
    endResetModel();
    if (periodChanged)
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int HistoryTotalsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: items have no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : int(m_totals.size());
}

int HistoryTotalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTotalsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_totals.size())
        return {};
    const PeriodTotal &total = m_totals.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == Period ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Period:
        // The row's start date names the period: "2026" by year, or the month name and year (for
        // example "March 2026") by month, in the model's locale.
        return m_period == TotalsPeriod::Year ? QString::number(total.start.year())
                                              : m_locale.toString(total.start, QStringLiteral("MMMM yyyy"));
    case PaidOut:
        return localeAmount(total.paidOut, m_locale);
    case PaidIn:
        return localeAmount(total.paidIn, m_locale);
    case Net:
        return localeAmount(total.net(), m_locale);
    case ClosingBalance:
        return localeAmount(total.closingBalance, m_locale);
    default:
        return {};
    }
}

QVariant HistoryTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    const bool year = m_period == TotalsPeriod::Year;
    switch (section) {
    case Period:
        return year ? QStringLiteral("Year") : QStringLiteral("Month");
    case PaidOut:
        return QStringLiteral("Paid out");
    case PaidIn:
        return QStringLiteral("Paid in");
    case Net:
        return QStringLiteral("Net");
    case ClosingBalance:
        return year ? QStringLiteral("Balance at year end") : QStringLiteral("Balance at month end");
    default:
        return {};
    }
}

} // namespace quillane
