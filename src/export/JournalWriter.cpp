#include "export/JournalWriter.h"

#include "export/PageRows.h"

namespace quillane {
namespace {

// A transaction's description ends at ";" for hledger (a comment starts
// there), so a typed semicolon becomes the full-width one, which reads alike.
QString description(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char(';'), QChar(0xFF1B));
    return result;
}

// A code ends at ")" in both readers.
QString code(const QString &checkNumber)
{
    QString result = checkNumber;
    result.replace(QLatin1Char(')'), QLatin1Char(']'));
    result.replace(QLatin1Char('('), QLatin1Char('['));
    return result;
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

QString header(QDate date, const QString &code, const QString &text)
{
    QString line = date.toString(Qt::ISODate) + QStringLiteral(" *");
    if (!code.isEmpty())
        line += QStringLiteral(" (") + code + QLatin1Char(')');
    if (!text.isEmpty())
        line += QLatin1Char(' ') + text;
    return line + QLatin1Char('\n');
}

} // namespace

QByteArray JournalWriter::begin(const ExportSummary &)
{
    QString text = QStringLiteral("; Register pages, exported by Quillane\n\n");
    for (const QString &account : {kAccount, kExpenses, kIncome, kOpening})
        text += QStringLiteral("account ") + account + QLatin1Char('\n');
    text += QStringLiteral("commodity 1,000.00\n");
    return text.toUtf8();
}

QByteArray JournalWriter::page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance)
{
    QString text = QStringLiteral("\n; page %1\n").arg(page.name);
    // A page without dated rows opens on the last date written before it.
    const QDate openingDate = page.firstDate().isValid() ? page.firstDate() : m_lastDate;
    if (openingDate.isValid() && page.complete) {
        const Decimal jump = previousLastBalance ? page.startingBalance.minus(*previousLastBalance).value_or(Decimal())
                                                 : page.startingBalance;
        text += QLatin1Char('\n')
            + header(openingDate, QString(), QStringLiteral("Opening balance of %1").arg(description(page.name)));
        text += posting(kAccount, jump.toString(2), page.startingBalance.toString(2));
        text += posting(kOpening);
    }
    forEachRow(page, [&](const RegisterTransaction *transaction, const RegisterNote *note) {
        if (note) {
            text += QStringLiteral("; row %1 note: %2 %3 %4\n")
                        .arg(note->row)
                        .arg(note->date.isValid() ? note->date.toString(Qt::ISODate) : QString(), note->checkNumber,
                             note->description);
            return;
        }
        const Decimal change = transaction->change();
        text += QLatin1Char('\n')
            + header(transaction->date, code(transaction->checkNumber), description(transaction->description));
        text += QStringLiteral("    ; %1 row %2\n").arg(page.name).arg(transaction->row);
        text += posting(kAccount, change.toString(2), transaction->balanceShown ? transaction->balance.toString(2) : QString());
        // The counter postings take what is left; with both amounts, the payment is spelled out.
        if (transaction->payment && transaction->deposit)
            text += posting(kExpenses, transaction->payment->toString(2));
        text += posting(transaction->deposit ? kIncome : kExpenses);
    });
    if (page.lastDate().isValid())
        m_lastDate = page.lastDate();
    return text.toUtf8();
}

QByteArray JournalWriter::end()
{
    return {};
}

} // namespace quillane
