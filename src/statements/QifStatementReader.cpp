/*
 * Reads a QIF file line by line into a Statement. Header lines starting with "!" choose the
 * section, and an !Account block's N line gives the account id. Inside a bank, card or cash
 * section, one-letter field lines fill a Fields record until "^" ends it. Each record is then
 * checked (date by readQifDate, amount by readAmount) and appended as a transaction carrying its
 * first line number. The first failure stops the read with a message naming that line, and a
 * progress callback that answers false turns the result into "stopped".
 */
#include "statements/QifStatementReader.h"

#include "common/AmountReading.h"
#include "statements/StatementAssembly.h"
#include "statements/StatementFile.h"
#include "statements/StatementText.h"

namespace quillane {
namespace {

enum class Section { None, Bookings, Account, Other };

// Only the letters are kept, lowercased, so "!Type:Bank", "!type bank" and "!TYPE: Bank" all give
// "typebank". "!Type:Invst" gives Other, whose lines are skipped just like those of None.
Section sectionOf(const QString &header)
{
    QString key;
    for (const QChar c : header)
        if (c.isLetter())
            key += c.toLower();
    if (key == QLatin1String("typebank") || key == QLatin1String("typeccard") || key == QLatin1String("typecash"))
        return Section::Bookings;
    if (key == QLatin1String("account"))
        return Section::Account;
    // !Option and !Clear lines switch nothing.
    if (key.startsWith(QLatin1String("option")) || key.startsWith(QLatin1String("clear")))
        return Section::None;
    return Section::Other;
}

// Raw text of one booking and the lines it came from. firstLine is 1-based, so any() is true once
// any field line has been taken in, even a C or L line whose value is dropped.
struct Fields {
    QString date, amount, checkNumber, payee, memo;
    int dateLine = 0, amountLine = 0, firstLine = 0;
    bool amountFromT = false;
    bool any() const { return firstLine > 0; }
};

} // namespace

DateReading readQifDate(const QString &text, DateOrder order)
{
    QString normal = text.trimmed();
    const qsizetype apostrophe = normal.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0) {
        QString year = normal.mid(apostrophe + 1).trimmed();
        if (year.size() == 1)
            year.prepend(QLatin1Char('0')); // "1/5' 6" is 2006
        normal = normal.left(apostrophe) + QLatin1Char('/') + year;
    }
    DateReading reading = readDate(normal, order);
    // The message names the date as the file wrote it, not the rewritten form handed to readDate.
    if (!reading.reason.isEmpty())
        reading.reason.replace(normal, text.trimmed());
    return reading;
}

StatementResult QifStatementReader::read(const QString &path, const StatementReadOptions &options) const
{
    return parseStatementBytes(path, [&](const QByteArray &bytes) { return readBytes(bytes, path, options); });
}

StatementResult QifStatementReader::readBytes(const QByteArray &bytes, const QString &path,
                                              const StatementReadOptions &options)
{
    const QString text = bankText(withoutByteOrderMark(bytes));
    const QStringList lines = text.split(QLatin1Char('\n'));

    Statement statement;
    Section section = Section::None;
    bool sawBookings = false;
    Fields fields;
    QString failure;
    bool cancelled = false;

    // Turns the open record into a transaction; false means stop, with either failure or cancelled
    // set. The record is copied and cleared first, so one that failed or cancelled is not finished
    // a second time by the check after the loop.
    const auto finish = [&]() -> bool {
        if (!fields.any())
            return true;
        const Fields record = fields;
        fields = {};
        // A record with fields but no D or no T/U fails here; for example, a lone P line followed
        // by "^" is reported as having no date.
        if (record.date.isEmpty() || record.amount.isEmpty()) {
            failure = statementError(path, record.firstLine,
                                     QStringLiteral("the booking that starts here has no %1")
                                         .arg(record.date.isEmpty() ? QStringLiteral("date (D line)")
                                                                    : QStringLiteral("amount (T line)")));
            return false;
        }
        const DateReading date = readQifDate(record.date, options.dateOrder);
        if (!date.readsInOrder()) {
            failure = statementError(path, record.dateLine, statementDateProblem(record.date, date, options.dateOrder));
            return false;
        }
        const AmountReading amount = readAmount(record.amount);
        if (!amount.isReadable()) {
            failure = statementError(path, record.amountLine,
                                     QStringLiteral("the amount \"%1\" does not read: %2")
                                         .arg(record.amount, amount.reason));
            return false;
        }
        StatementTransaction transaction;
        transaction.date = date.date;
        transaction.amount = amount.value;
        transaction.checkNumber = record.checkNumber;
        transaction.payee = record.payee;
        transaction.memo = record.memo;
        transaction.line = record.firstLine;
        statement.transactions.append(transaction);
        // Progress is asked after the 4096th, 8192nd and so on booking; a false answer cancels
        // without a failure message.
        if (options.progress && statement.transactions.size() % 4096 == 0
            && !options.progress(statement.transactions.size())) {
            cancelled = true;
            return false;
        }
        return true;
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines[i];
        // Lines are split on LF only, so the CR that CRLF files leave is dropped before the field
        // code is read.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // A new header first closes a booking of a bank section that had no "^". sawBookings stays
        // true once any bank, card or cash header has been seen.
        if (line.startsWith(QLatin1Char('!'))) {
            if (section == Section::Bookings && !finish())
                break;
            fields = {};
            section = sectionOf(line);
            sawBookings = sawBookings || section == Section::Bookings;
            continue;
        }
        // Only the N line of an !Account block is used, and a later block's N replaces an earlier
        // one. "^" ends the block, so the lines after it are skipped until the next header.
        if (section == Section::Account) {
            if (line.startsWith(QLatin1Char('N')))
                statement.accountId = line.mid(1).trimmed();
            else if (line.startsWith(QLatin1Char('^')))
                section = Section::None;
            continue;
        }
        if (section != Section::Bookings)
            continue;
        // The line is not blank here, so its first character exists.
        const QChar code = line[0];
        const QString value = line.mid(1).trimmed();
        if (code == QLatin1Char('^')) {
            if (!finish())
                break;
            continue;
        }
        if (!fields.any())
            fields.firstLine = lineNumber;
        switch (code.unicode()) {
        case 'D':
            fields.date = value;
            fields.dateLine = lineNumber;
            break;
        case 'T':
            fields.amount = value;
            fields.amountLine = lineNumber;
            fields.amountFromT = true;
            break;
        case 'U':
            // T and U carry the same amount; T is the one every writer has.
            if (!fields.amountFromT) {
                fields.amount = value;
                fields.amountLine = lineNumber;
            }
            break;
        case 'N':
            fields.checkNumber = value;
            break;
        case 'P':
            fields.payee = value;
            break;
        case 'M':
            fields.memo = value;
            break;
        default:
            break; // C, L, A, splits: nothing a statement needs
        }
    }
    if (failure.isEmpty() && section == Section::Bookings && fields.any())
        finish(); // a last booking without its closing "^"
    // Cancellation is reported before any failure. Otherwise progress is asked once more with the
    // final count, and false here also gives stopped.
    if (cancelled || (failure.isEmpty() && options.progress && !options.progress(statement.transactions.size())))
        return StatementResult::stopped();
    // After stopped, the first failure wins, then a file with no bank, card or cash header, then
    // one whose sections held no bookings.
    if (!failure.isEmpty())
        return StatementResult::failure(failure);
    if (!sawBookings)
        return StatementResult::failure(statementError(
            path, 0, QStringLiteral("this is not a QIF bank or card statement (no !Type:Bank or !Type:CCard line)")));
    if (statement.transactions.isEmpty())
        return StatementResult::failure(statementError(path, 0, QStringLiteral("the statement holds no bookings")));
    completeStatement(statement);
    return StatementResult::success(std::move(statement));
}

} // namespace quillane
