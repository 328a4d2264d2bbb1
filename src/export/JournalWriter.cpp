#include "export/JournalWriter.h"

#include "export/LineText.h"
#include "export/PageRows.h"

#include <algorithm>

namespace quillane {
namespace {

// Every text the journal holds (descriptions, notes, page names) stays a
// text: no control character can end its line, a typed semicolon (where
// hledger starts a comment) becomes the full-width one, which reads alike,
// and so does an opening parenthesis at its start (blanks before it
// included), which both readers would take for a transaction's code.
QString text(const QString &value)
{
    QString result = withControlsShown(value);
    result.replace(QLatin1Char(';'), QChar(0xFF1B));
    const auto start = std::find_if(result.begin(), result.end(), [](QChar c) { return !c.isSpace(); });
    if (start != result.end() && *start == QLatin1Char('('))
        *start = QChar(0xFF08);
    return result;
}

// A code ends at ")" in both readers.
QString code(const QString &checkNumber)
{
    QString result = checkNumber;
    result.replace(QLatin1Char(')'), QLatin1Char(']'));
    result.replace(QLatin1Char('('), QLatin1Char('['));
    return text(result);
}

QString posting(const QString &account, const QString &amount = QString(), const QString &assertion = QString())
{
    QString line = QStringLiteral("    ") + account;
    if (!amount.isEmpty())
        line += QStringLiteral("    ") + amount;
    if (!assertion.isEmpty())
        line += QStringLiteral(" = ") + assertion;
    return line + QLatin1Char('\n');
}

QString header(QDate date, const QString &code, const QString &description)
{
    QString line = date.toString(Qt::ISODate) + QStringLiteral(" *");
    if (!code.isEmpty())
        line += QStringLiteral(" (") + code + QLatin1Char(')');
    if (!description.isEmpty())
        line += QLatin1Char(' ') + description;
    return line + QLatin1Char('\n');
}

} // namespace

QByteArray JournalWriter::begin(const ExportSummary &)
{
    QString out = QStringLiteral("; Register pages, exported by Quillane\n\n");
    for (const QString &account : {kAccount, kExpenses, kIncome, kOpening})
        out += QStringLiteral("account ") + account + QLatin1Char('\n');
    out += QStringLiteral("commodity 1,000.00\n");
    return out.toUtf8();
}

QByteArray JournalWriter::page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance)
{
    QString out = QStringLiteral("\n; page %1\n").arg(text(page.name));
    // A page without dated rows opens on the last date written before it.
    const QDate openingDate = page.firstDate().isValid() ? page.firstDate() : m_lastDate;
    if (openingDate.isValid() && page.complete) {
        const Decimal jump = previousLastBalance ? page.startingBalance.minus(*previousLastBalance).value_or(Decimal())
                                                 : page.startingBalance;
        out += QLatin1Char('\n')
            + header(openingDate, QString(), QStringLiteral("Opening balance of %1").arg(text(page.name)));
        out += posting(kAccount, jump.toString(2), page.startingBalance.toString(2));
        out += posting(kOpening);
    }
    forEachRow(page, [&](const RegisterTransaction *transaction, const RegisterNote *note) {
        if (note) {
            out += QStringLiteral("; row %1 note: %2 %3 %4\n")
                        .arg(note->row)
                        .arg(note->date.isValid() ? note->date.toString(Qt::ISODate) : QString(),
                             text(note->checkNumber), text(note->description));
            return;
        }
        const Decimal change = transaction->change();
        out += QLatin1Char('\n')
            + header(transaction->date, code(transaction->checkNumber), text(transaction->description));
        out += QStringLiteral("    ; %1 row %2\n").arg(text(page.name), QString::number(transaction->row));
        out += posting(kAccount, change.toString(2), transaction->balanceShown ? transaction->balance.toString(2) : QString());
        // The counter postings take what is left; with both amounts, the payment is spelled out.
        if (transaction->payment && transaction->deposit)
            out += posting(kExpenses, transaction->payment->toString(2));
        out += posting(transaction->deposit ? kIncome : kExpenses);
    });
    if (page.lastDate().isValid())
        m_lastDate = page.lastDate();
    return out.toUtf8();
}

QByteArray JournalWriter::end()
{
    return {};
}

} // namespace quillane
