/*
 * Maps a bank CSV's columns onto the parts of a booking. problem() checks that a layout can read
 * rows at all, and widestColumn gives the highest index a row must reach. columnsNamedIn matches
 * header cells, reduced to lowercase letters and digits, against fixed lists of usual names.
 * layoutFromHeader accepts that match only when it also passes problem() and finds a payee-like
 * column.
 */
#include "statements/CsvLayout.h"

#include <algorithm>

namespace quillane {
namespace {

// "Check No." → "checkno": case, blanks and punctuation do not tell headers apart.
QString headerKey(const QString &cell)
{
    QString key;
    for (const QChar c : cell)
        if (c.isLetterOrNumber())
            key += c.toLower();
    return key;
}

// Names are tried in list order, not column order: for keys ["postingdate", "date"] the date list
// tries "date" first and returns column 1, though "postingdate" sits in column 0.
int columnNamed(const QStringList &keys, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const qsizetype at = keys.indexOf(QLatin1String(name));
        if (at >= 0)
            return int(at);
    }
    return -1;
}

} // namespace

bool CsvLayout::operator==(const CsvLayout &o) const
{
    return name == o.name && delimiter == o.delimiter && skipLines == o.skipLines && hasHeader == o.hasHeader
        && dateColumn == o.dateColumn && descriptionColumn == o.descriptionColumn && memoColumn == o.memoColumn
        && amountColumn == o.amountColumn && debitColumn == o.debitColumn && creditColumn == o.creditColumn
        && checkNumberColumn == o.checkNumberColumn && balanceColumn == o.balanceColumn
        && dateOrder == o.dateOrder && decimalComma == o.decimalComma && fileShape == o.fileShape;
}

QString CsvLayout::problem() const
{
    if (dateColumn < 0)
        return QStringLiteral("the layout names no date column");
    // A debit column without a credit column, or the reverse, is not enough; both are needed when
    // there is no signed amount.
    if (amountColumn < 0 && (debitColumn < 0 || creditColumn < 0))
        return QStringLiteral("the layout names neither an amount column nor both a debit and a credit column");
    if (delimiter != ',' && delimiter != ';' && delimiter != '\t')
        return QStringLiteral("the delimiter must be a comma, a semicolon or a tab");
    if (skipLines < 0)
        return QStringLiteral("the number of lines to skip cannot be negative");
    return {};
}

int CsvLayout::widestColumn() const
{
    // Unused columns are -1, so a layout naming no columns gives -1, and any row is then wide
    // enough.
    return std::max({dateColumn, descriptionColumn, memoColumn, amountColumn, debitColumn, creditColumn,
                     checkNumberColumn, balanceColumn});
}

CsvLayout columnsNamedIn(const QStringList &cells)
{
    QStringList keys;
    keys.reserve(cells.size());
    for (const QString &cell : cells)
        keys << headerKey(cell);

    CsvLayout layout;
    layout.dateColumn = columnNamed(keys, {"date", "transactiondate", "posteddate", "postingdate", "bookingdate"});
    layout.amountColumn = columnNamed(keys, {"amount", "transactionamount"});
    layout.debitColumn = columnNamed(keys, {"debit", "debits", "withdrawal", "withdrawals", "debitamount"});
    layout.creditColumn = columnNamed(keys, {"credit", "credits", "deposit", "deposits", "creditamount"});
    layout.checkNumberColumn = columnNamed(keys, {"checknumber", "check", "checkno", "chequenumber", "cheque"});
    layout.balanceColumn = columnNamed(keys, {"balance", "runningbalance"});
    // The first naming column is the payee; a memo column beside it stays the memo.
    const int payee = columnNamed(keys, {"description", "payee", "name"});
    const int memo = columnNamed(keys, {"memo"});
    // With no payee-like column, a memo column stands in as the description and no memo is kept:
    // "Date, Memo, Amount" gives description 1 and memo -1.
    layout.descriptionColumn = payee >= 0 ? payee : memo;
    layout.memoColumn = payee >= 0 ? memo : -1;
    // A signed amount column wins over debit and credit columns found beside it, so a layout never
    // has both kinds set.
    if (layout.amountColumn >= 0) {
        layout.debitColumn = -1;
        layout.creditColumn = -1;
    }
    return layout;
}

std::optional<CsvLayout> layoutFromHeader(const QStringList &cells)
{
    const CsvLayout layout = columnsNamedIn(cells);
    // A header naming a date and an amount but no payee-like column is refused here, while
    // columnsNamedIn still offers it as a start for the user.
    if (!layout.problem().isEmpty() || layout.descriptionColumn < 0)
        return std::nullopt;
    return layout;
}

} // namespace quillane
