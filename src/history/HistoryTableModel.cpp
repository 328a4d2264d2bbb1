/*
 * Shows a HistoryLedger as a table whose rows are the entries the ledger's select() lets through,
 * in the order held in m_sorted. That order is either made here by a stable sort or taken from a
 * view order the ledger got where it was built, through sortWhereBuilt(). ledgerChanged() resets
 * the model, remakes the sort and selects again. setFilter() and setNotClearedOnly() only select
 * again over the order already made. The model holds the ledger by reference, so a change to the
 * ledger must go through ledgerChanged().
 */
#include "history/HistoryTableModel.h"

#include "history/LocaleAmount.h"

#include <QBrush>
#include <QFont>
#include <QMetaMethod>

#include <algorithm>
#include <numeric>

namespace quillane {
namespace {

// In the same order as the Column enum; headerData() indexes it by section.
const char *const kHeaders[] = {"Date", "Page", "Row", "Check No.", "Description", "Payment", "Deposit", "Balance", "Cleared"};

// A descending sort flips c in entryLess(), so blanks come first there.
int compareAmounts(const std::optional<Decimal> &a, const std::optional<Decimal> &b)
{
    if (a.has_value() != b.has_value())
        return a ? -1 : 1; // blanks last
    return a ? a->compare(*b) : 0;
}

// When both are whole numbers they compare as numbers, so "9" comes before "10". Otherwise an
// empty check number goes after any other, and the rest compare as text without case, so "12"
// against "abc" is a text comparison.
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

// A warning has no transaction, so it counts as not cleared.
ClearedState clearedStateOf(const HistoryLedger &ledger, const ClearedMarks &marks, int entry)
{
    const RegisterTransaction *t = ledger.transaction(entry);
    return t ? marks.stateOf(ledger.pageOf(entry).page, *t) : ClearedState::NotCleared;
}

// Whether entry a comes before b in a sort by this column.
bool entryLess(const HistoryLedger &ledger, const ClearedMarks &marks, int column, Qt::SortOrder order, int a, int b)
{
    const RegisterTransaction *ta = ledger.transaction(a);
    const RegisterTransaction *tb = ledger.transaction(b);
    int c = 0;
    // A column not listed leaves c at 0; the stable sort then keeps the ledger's order.
    switch (column) {
    case HistoryTableModel::Date: {
        const QDate da = ledger.dateOf(a);
        const QDate db = ledger.dateOf(b);
        c = da < db ? -1 : (db < da ? 1 : 0);
        break;
    }
    case HistoryTableModel::Page:
        // Compares places in the page order, not page names.
        c = ledger.entries().at(a).page - ledger.entries().at(b).page;
        break;
    case HistoryTableModel::Row:
        // rowOf() gives 0 for a warning about a whole page, so in an ascending sort those come
        // before every row of any page.
        c = ledger.rowOf(a) - ledger.rowOf(b);
        break;
    case HistoryTableModel::CheckNumber:
        c = compareCheckNumbers(ta ? ta->checkNumber : QString(), tb ? tb->checkNumber : QString());
        break;
    case HistoryTableModel::Description:
        // A warning has no description, so its text takes the description's place.
        c = (ta ? ta->description : ledger.warningText(a))
                .compare(tb ? tb->description : ledger.warningText(b), Qt::CaseInsensitive);
        break;
    case HistoryTableModel::Payment:
        c = compareAmounts(ta ? ta->payment : std::nullopt, tb ? tb->payment : std::nullopt);
        break;
    case HistoryTableModel::Deposit:
        c = compareAmounts(ta ? ta->deposit : std::nullopt, tb ? tb->deposit : std::nullopt);
        break;
    case HistoryTableModel::Cleared:
        // States compare by their enum values.
        c = int(clearedStateOf(ledger, marks, a)) - int(clearedStateOf(ledger, marks, b));
        break;
    case HistoryTableModel::Balance:
        c = compareAmounts(ta ? std::optional<Decimal>(ta->balance) : std::nullopt,
                           tb ? std::optional<Decimal>(tb->balance) : std::nullopt);
        break;
    default:
        break;
    }
    // Descending gives c > 0 instead of reversing the result, so entries that compare equal keep
    // the ledger's order either way.
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
}

// Every entry in a sort by this column; rows that compare equal keep the ledger's order.
QVector<int> sortedEntries(const HistoryLedger &ledger, const ClearedMarks &marks, int column, Qt::SortOrder order)
{
    QVector<int> sorted(ledger.entries().size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return entryLess(ledger, marks, column, order, a, b); });
    return sorted;
}

// Each column and order gets its own key: Balance (7) descending gives 7 * 2 + 1 = 15.
int viewOrderKey(int column, Qt::SortOrder order)
{
    return column * 2 + (order == Qt::AscendingOrder ? 0 : 1);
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
        // An entry without a date shows a blank date.
        return date.isValid() ? m_locale.toString(date, QLocale::ShortFormat) : QString();
    }
    case Page:
        return m_ledger.pageOf(entry).page.name;
    case Row: {
        const int row = m_ledger.rowOf(entry);
        // A warning about the page as a whole has row 0 and shows no row number.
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
    // Guards against a view asking for a row past the current selection.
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
        // Cleared was handled above, so this right-aligns Date, Row, Payment, Deposit and Balance.
        if (column == Date || column == Row || column >= Payment)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Warnings are tinted; transactions keep the view's background.
        return t ? QVariant() : QBrush(QColor(kWarningColour));
    case Qt::FontRole:
        // Marks a balance that the page did not show.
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

void HistoryTableModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // The sort counts as too big only when something is sorted, there are more than 5000 entries
    // and the ledger holds no view order for this key. With no listener to sortWanted, it is made
    // here anyway.
    const bool tooBigHere = column >= 0 && m_ledger.entries().size() > kSortedHereAtMost
        && !m_ledger.viewOrder(viewOrderKey(column, order));
    if (tooBigHere && isSignalConnected(QMetaMethod::fromSignal(&HistoryTableModel::sortWanted))) {
        // m_sortColumn and m_sortOrder are already set, so sortWhereBuilt() now builds this sort.
        // The rows keep their old order until that ledger arrives.
        emit sortWanted();
        return;
    }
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
        // Made where the ledger was built if it was asked for there.
        const QVector<int> *made = m_ledger.viewOrder(viewOrderKey(m_sortColumn, m_sortOrder));
        // With no sort column m_sorted stays empty, and select() then uses the ledger's own order.
        m_sorted = made ? *made : sortedEntries(m_ledger, m_marks, m_sortColumn, m_sortOrder);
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
    // Marks decide which rows pass only under the not-cleared filter. Otherwise only the Cleared
    // column needs repainting.
    if (m_notClearedOnly)
        reselect();
    else if (rowCount() > 0)
        emit dataChanged(index(0, Cleared), index(rowCount() - 1, Cleared));
}

ClearedState HistoryTableModel::clearedState(int entry) const
{
    return clearedStateOf(m_ledger, m_marks, entry);
}

std::function<void(HistoryLedger &)> HistoryTableModel::sortWhereBuilt() const
{
    if (m_sortColumn < 0)
        return {};
    // Marks, column and order are captured by value, so the function can run on the loader's
    // thread without touching this model.
    return [marks = m_marks, column = m_sortColumn, order = m_sortOrder](HistoryLedger &ledger) {
        const int key = viewOrderKey(column, order);
        // A ledger that already holds this order is not sorted again.
        if (!ledger.viewOrder(key))
            ledger.setViewOrder(key, sortedEntries(ledger, marks, column, order));
    };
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
    // Keeps m_sorted as it is: only the filter has changed, not the order.
    m_selection = m_ledger.select(effectiveFilter(), m_sorted);
    endResetModel();
    emit selectionChanged();
}

} // namespace quillane
