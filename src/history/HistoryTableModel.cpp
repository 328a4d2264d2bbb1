#include "history/HistoryTableModel.h"

#include "history/LocaleAmount.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace quillane {
namespace {

const char *const kHeaders[] = {"Date", "Page", "Row", "Check No.", "Description", "Payment", "Deposit", "Balance", "Cleared"};

int compareAmounts(const std::optional<Decimal> &a, const std::optional<Decimal> &b)
{
    if (a.has_value() != b.has_value())
        return a ? -1 : 1; // blanks last
    return a ? a->compare(*b) : 0;
}

int compareCheckNumbers(const QString &a, const QString &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const qlonglong an = a.toLongLong(&aNumber);
    const qlonglong bn = b.toLongLong(&bNumber);
    if (aNumber && bNumber)
        return an < bn ? -1 : (an > bn ? 1 : 0);
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? 1 : -1;
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

HistoryTableModel::HistoryTableModel(const HistoryLedger &ledger, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ledger(ledger)
{
}

int HistoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_selection.entries.size());
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString HistoryTableModel::displayText(int entry, int column) const
{
    const RegisterTransaction *t = m_ledger.transaction(entry);
    switch (column) {
    case Date: {
        const QDate date = m_ledger.dateOf(entry);
        return date.isValid() ? m_locale.toString(date, QLocale::ShortFormat) : QString();
    }
    case Page:
        return m_ledger.pageOf(entry).page.name;
    case Row: {
        const int row = m_ledger.rowOf(entry);
        return row > 0 ? m_locale.toString(row) : QString();
    }
    case Cleared:
        switch (clearedState(entry)) {
        case ClearedState::Cleared:
            return QStringLiteral("\u2713");
        case ClearedState::ChangedSinceReconciled:
            return QStringLiteral("changed");
        case ClearedState::NotCleared:
            break;
        }
        return {};
    case CheckNumber:
        return t ? t->checkNumber : QString();
    case Description:
        return t ? t->description : m_ledger.warningText(entry);
    case Payment:
        return t && t->payment ? localeAmount(*t->payment, m_locale) : QString();
    case Deposit:
        return t && t->deposit ? localeAmount(*t->deposit, m_locale) : QString();
    case Balance:
        return t ? localeAmount(t->balance, m_locale) : QString();
    default:
        return {};
    }
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_selection.entries.size())
        return {};
    const int entry = m_selection.entries.at(index.row());
    const RegisterTransaction *t = m_ledger.transaction(entry);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(entry, column);
    case Qt::TextAlignmentRole:
        if (column == Cleared)
            return int(Qt::AlignCenter);
        if (column == Date || column == Row || column >= Payment)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return t ? QVariant() : QBrush(QColor(kWarningColour));
    case Qt::FontRole:
        if (t && column == Balance && !t->balanceShown) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        if (!t)
            return m_ledger.warningText(entry);
        if (column == Balance && !t->balanceShown)
            return QStringLiteral("The page shows no balance on this row: this is what its rows add up to.");
        return {};
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
    return {};
}

bool HistoryTableModel::lessThan(int a, int b) const
{
    const RegisterTransaction *ta = m_ledger.transaction(a);
    const RegisterTransaction *tb = m_ledger.transaction(b);
    int c = 0;
    switch (m_sortColumn) {
    case Date: {
        const QDate da = m_ledger.dateOf(a);
        const QDate db = m_ledger.dateOf(b);
        c = da < db ? -1 : (db < da ? 1 : 0);
        break;
    }
    case Page:
        c = m_ledger.entries().at(a).page - m_ledger.entries().at(b).page;
        break;
    case Row:
        c = m_ledger.rowOf(a) - m_ledger.rowOf(b);
        break;
    case CheckNumber:
        c = compareCheckNumbers(ta ? ta->checkNumber : QString(), tb ? tb->checkNumber : QString());
        break;
    case Description:
        c = (ta ? ta->description : m_ledger.warningText(a))
                .compare(tb ? tb->description : m_ledger.warningText(b), Qt::CaseInsensitive);
        break;
    case Payment:
        c = compareAmounts(ta ? ta->payment : std::nullopt, tb ? tb->payment : std::nullopt);
        break;
    case Deposit:
        c = compareAmounts(ta ? ta->deposit : std::nullopt, tb ? tb->deposit : std::nullopt);
        break;
    case Cleared:
        c = int(clearedState(a)) - int(clearedState(b));
        break;
    case Balance:
        c = compareAmounts(ta ? std::optional<Decimal>(ta->balance) : std::nullopt,
                           tb ? std::optional<Decimal>(tb->balance) : std::nullopt);
        break;
    default:
        break;
    }
    return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
}

void HistoryTableModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    ledgerChanged();
}

void HistoryTableModel::ledgerChanged(const std::function<void()> &change)
{
    // The rows shown name entries of the ledger: no view may ask for one
    // while the ledger changes under them.
    beginResetModel();
    if (change)
        change();
    m_sorted.clear();
    if (m_sortColumn >= 0) {
        m_sorted.resize(m_ledger.entries().size());
        std::iota(m_sorted.begin(), m_sorted.end(), 0);
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [this](int a, int b) { return lessThan(a, b); });
    }
    m_selection = m_ledger.select(effectiveFilter(), m_sorted);
    endResetModel();
    emit selectionChanged();
}

void HistoryTableModel::setFilter(const HistoryFilter &filter)
{
    m_filter = filter;
    reselect();
}

void HistoryTableModel::setClearedMarks(ClearedMarks marks)
{
    m_marks = std::move(marks);
    if (m_notClearedOnly)
        reselect();
    else if (rowCount() > 0)
        emit dataChanged(index(0, Cleared), index(rowCount() - 1, Cleared));
}

ClearedState HistoryTableModel::clearedState(int entry) const
{
    const RegisterTransaction *t = m_ledger.transaction(entry);
    return t ? m_marks.stateOf(m_ledger.pageOf(entry).page, *t) : ClearedState::NotCleared;
}

void HistoryTableModel::setNotClearedOnly(bool notClearedOnly)
{
    m_notClearedOnly = notClearedOnly;
    reselect();
}

HistoryFilter HistoryTableModel::effectiveFilter() const
{
    HistoryFilter filter = m_filter;
    if (m_notClearedOnly)
        filter.keep = [this](int entry) { return clearedState(entry) != ClearedState::Cleared; };
    return filter;
}

void HistoryTableModel::reselect()
{
    beginResetModel();
    m_selection = m_ledger.select(effectiveFilter(), m_sorted);
    endResetModel();
    emit selectionChanged();
}

} // namespace quillane
