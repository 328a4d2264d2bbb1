#include "export/CsvWriter.h"

#include "export/LineText.h"
#include "export/PageRows.h"

#include <QStringList>

namespace quillane {
namespace {

QString field(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A text cell (description, check number, page): no control character but
// the ones quoting carries, and a cell a spreadsheet would run as a formula
// starts with "'". Dates, amounts and balances are never text cells.
QString text(const QString &value)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString cell = withControlsShown(value, u"\t\r\n");
    if (!cell.isEmpty() && formulaStarts.contains(cell.front()))
        cell.prepend(QLatin1Char('\''));
    return cell;
}

QByteArray line(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &text : fields)
        quoted.append(field(text));
    return (quoted.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
}

QString clearedCell(bool cleared)
{
    return cleared ? QStringLiteral("yes") : QString();
}

QString amount(const std::optional<Decimal> &value)
{
    return value ? value->toString(2) : QString();
}

// A late entry can stand below a later date: the opening comes before all.
QDate earliestDate(const PageTransactions &page)
{
    QDate earliest;
    for (const RegisterTransaction &transaction : page.transactions)
        if (transaction.date.isValid() && (!earliest.isValid() || transaction.date < earliest))
            earliest = transaction.date;
    return earliest;
}

} // namespace

QByteArray CsvWriter::begin(const ExportSummary &)
{
    return line({QStringLiteral("date"), QStringLiteral("check number"), QStringLiteral("description"),
                 QStringLiteral("payment"), QStringLiteral("deposit"), QStringLiteral("balance"),
                 QStringLiteral("page"), QStringLiteral("row"), QStringLiteral("amount"), QStringLiteral("cleared")});
}

QByteArray CsvWriter::page(const PageTransactions &page, const std::optional<Decimal> &)
{
    QByteArray bytes;
    // A page without transactions opens nothing: its jump goes with the next.
    const QDate opening = earliestDate(page);
    if (opening.isValid()) {
        // Only the first opening is a balance the bank has seen; a later one
        // carries the chain of pages on.
        const Decimal jump = page.startingBalance.minus(m_amountsSoFar).value_or(Decimal());
        bytes += line({opening.toString(Qt::ISODate), QString(), QStringLiteral("Opening balance"), QString(),
                       QString(), page.startingBalance.toString(2), text(page.name), QString(), jump.toString(2),
                       clearedCell(!m_openingWritten)});
        m_amountsSoFar = page.startingBalance;
        m_openingWritten = true;
    }
    forEachRow(page, [&](const RegisterTransaction *transaction, const RegisterNote *note) {
        if (transaction) {
            bytes += line({transaction->date.toString(Qt::ISODate), text(transaction->checkNumber),
                           text(transaction->description), amount(transaction->payment),
                           amount(transaction->deposit), transaction->balance.toString(2), text(page.name),
                           QString::number(transaction->row), transaction->change().toString(2),
                           clearedCell(transaction->cleared)});
            m_amountsSoFar = m_amountsSoFar.plus(transaction->change()).value_or(m_amountsSoFar);
        } else {
            bytes += line({note->date.isValid() ? note->date.toString(Qt::ISODate) : QString(),
                           text(note->checkNumber), text(note->description), QString(), QString(), QString(),
                           text(page.name), QString::number(note->row), QString(), QString()});
        }
    });
    return bytes;
}

QByteArray CsvWriter::end()
{
    return {};
}

} // namespace quillane
