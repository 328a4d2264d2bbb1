/*
 * Shows a CsvPreview as a flat table for the layout dialog. setPreview swaps in a whole new
 * preview inside a model reset. data answers each role from the stored rows: it colours rows that
 * do not read, right-aligns the money columns, and gives a row's raw cells as its tooltip.
 */
#include "reconcile/CsvPreviewModel.h"

#include <QColor>

namespace quillane {
namespace {

const QColor kUnreadRed(0xC0, 0x00, 0x00);

} // namespace

void CsvPreviewModel::setPreview(CsvPreview preview)
{
    // The reset brackets the move so attached views drop every old index; the new preview may have
    // a different number of rows.
    beginResetModel();
    m_preview = std::move(preview);
    endResetModel();
}

int CsvPreviewModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model a flat table rather than a tree.
    return parent.isValid() ? 0 : int(m_preview.rows.size());
}

int CsvPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CsvPreviewModel::data(const QModelIndex &index, int role) const
{
    // An index from before the last reset may point past the current rows; it gets an empty answer
    // instead of an out-of-range access.
    if (!index.isValid() || index.row() >= m_preview.rows.size())
        return {};
    const CsvPreviewRow &row = m_preview.rows.at(index.row());
    // Foreground is answered for every column, so an unread row shows in the warning colour across
    // its whole width.
    if (role == Qt::ForegroundRole)
        return row.reads() ? QVariant() : QVariant(kUnreadRed);
    if (role == Qt::TextAlignmentRole && (index.column() == Amount || index.column() == Balance))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The raw cells joined for the tooltip, e.g. cells "Rent" and "-500,00" give "Rent | -500,00".
    if (role == Qt::ToolTipRole)
        return row.cells.join(QStringLiteral(" | "));
    // Accessible text shares the display text so a screen reader hears what is shown; any other
    // role gets nothing.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (Column(index.column())) {
    case Line:
        return row.line;
    case Date:
        return row.date.toString(Qt::ISODate); // no order to mistake: what was read
    case Description:
        // A memo is added in brackets, e.g. description "Rent" with memo "flat 2" shows "Rent
        // (flat 2)".
        return row.memo.isEmpty() ? row.description : QStringLiteral("%1 (%2)").arg(row.description, row.memo);
    case CheckNumber:
        return row.checkNumber;
    case Amount:
        return row.amount;
    case Balance:
        return row.balance;
    case Note:
        return row.reads() ? QString() : row.problem;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant CsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers on the vertical header and all other roles come from the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (Column(section)) {
    case Line:
        return QStringLiteral("Line");
    case Date:
        return QStringLiteral("Date as read");
    case Description:
        return QStringLiteral("Description");
    case CheckNumber:
        return QStringLiteral("Check no.");
    case Amount:
        return QStringLiteral("Amount as read");
    case Balance:
        return QStringLiteral("Balance");
    case Note:
        return QStringLiteral("Does not read because");
    case ColumnCount:
        break;
    }
    return {};
}

} // namespace quillane
