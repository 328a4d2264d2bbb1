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

// "*": the bank has confirmed it. Nothing else is marked, so a reader's
// cleared balance is what the bank's statement says.
QString header(QDate date, bool cleared, const QString &code, const QString &description)
{
    QString line = date.toString(Qt::ISODate);
    if (cleared)
        line += QStringLiteral(" *");
    if (!code.isEmpty())
        line += QStringLiteral(" (") + code + QLatin1Char(')');
    if (!description.isEmpty())
        line += QLatin1Char(' ') + description;
    return line + QLatin1Char('\n');
}

} // namespace

QByteArray JournalWriter::begin(const ExportSummary &summary)
{
    m_finalBalance = summary.finalBalance;
    QString out = QStringLiteral("; Register pages, exported by Quillane\n\n");
    for (const QString &account : {kAccount, kExpenses, kIncome, kOpening})
        out += QStringLiteral("account ") + account + QLatin1Char('\n');
    out += QStringLiteral("commodity 1,000.00\n");
    return out.toUtf8();
}

QByteArray JournalWriter::page(const PageTransactions &page, const std::optional<Decimal> &previousLastBalance)
{
    const int pagePlace = m_pageCount++;
    m_allComplete = m_allComplete && page.complete;
    // A page without dated rows opens on the last date written before it.
    const QDate openingDate = page.firstDate().isValid() ? page.firstDate() : m_lastDate;
    Entry opening {openingDate, pagePlace, 0, QStringLiteral("\n; page %1\n").arg(text(page.name))};
    if (openingDate.isValid() && page.complete) {
        const Decimal jump = previousLastBalance ? page.startingBalance.minus(*previousLastBalance).value_or(Decimal())
                                                 : page.startingBalance;
        opening.text += QLatin1Char('\n')
            + header(openingDate, !previousLastBalance, QString(),
                     QStringLiteral("Opening balance of %1").arg(text(page.name)));
        opening.change = jump;
        opening.claims = {page.startingBalance};
        opening.rest = posting(kOpening);
    }
    m_entries.append(opening);

    // The page's last balance holds after its last row in date order.
    int lastInTime = -1;
    for (int i = 0; i < page.transactions.size(); ++i)
        if (lastInTime < 0 || page.transactions.at(i).date >= page.transactions.at(lastInTime).date)
            lastInTime = i;

    QDate dateAbove = openingDate;
    forEachRow(page, [&](const RegisterTransaction *transaction, const RegisterNote *note) {
        if (note) {
            const QDate date = note->date.isValid() ? note->date : dateAbove;
            m_entries.append({date, pagePlace, note->row,
                              QStringLiteral("; row %1 note: %2 %3 %4\n")
                                  .arg(note->row)
                                  .arg(note->date.isValid() ? note->date.toString(Qt::ISODate) : QString(),
                                       text(note->checkNumber), text(note->description))});
            return;
        }
        Entry entry {transaction->date, pagePlace, transaction->row};
        entry.text = QLatin1Char('\n')
            + header(transaction->date, transaction->cleared, code(transaction->checkNumber),
                     text(transaction->description))
            + QStringLiteral("    ; %1 row %2\n").arg(text(page.name), QString::number(transaction->row));
        entry.change = transaction->change();
        if (transaction->balanceShown)
            entry.claims.append(transaction->balance);
        if (page.complete && transaction == &page.transactions.at(lastInTime))
            entry.claims.append(page.lastBalance);
        // The counter postings take what is left; with both amounts, the payment is spelled out.
        if (transaction->payment && transaction->deposit)
            entry.rest = posting(kExpenses, transaction->payment->toString(2));
        entry.rest += posting(transaction->deposit ? kIncome : kExpenses);
        m_entries.append(entry);
        dateAbove = transaction->date;
    });
    if (page.lastDate().isValid() && (!m_lastDate.isValid() || page.lastDate() > m_lastDate))
        m_lastDate = page.lastDate();
    return {};
}

// Both readers check a balance assertion against what the postings before it
// add up to (hledger in date order, ledger in file order), so the entries go
// out in date order, ties in page order, and a balance the page claims is
// asserted only where the running total agrees with it. The folder's final
// balance is asserted always: a page whose rows do not add up fails there.
QByteArray JournalWriter::end()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.page != b.page)
            return a.page < b.page;
        return a.place < b.place;
    });
    int lastPosting = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).change)
            lastPosting = i;
    QString text;
    Decimal running;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        text += entry.text;
        if (!entry.change)
            continue;
        running = running.plus(*entry.change).value_or(running);
        QString assertion;
        if (i == lastPosting && m_allComplete)
            assertion = m_finalBalance.toString(2);
        else if (std::find(entry.claims.cbegin(), entry.claims.cend(), running) != entry.claims.cend())
            assertion = running.toString(2);
        text += posting(kAccount, entry.change->toString(2), assertion) + entry.rest;
    }
    m_entries.clear();
    return text.toUtf8();
}

} // namespace quillane
