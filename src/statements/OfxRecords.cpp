/*
 * Writes and reads the length-prefixed record stream. The writer appends a kind byte, then for
 * each field a 4-byte length in host byte order followed by the bytes. recordAt reads one record
 * back, checking every length against the bytes left. countOfxRecords walks the whole records for
 * progress while the stream is still growing. statementFromOfxRecords walks a complete stream into
 * a Statement: the statement record fills account, balance and dates, transaction records become
 * bookings, and the end record's code decides success.
 */
#include "statements/OfxRecords.h"

#include "statements/StatementAssembly.h"
#include "statements/StatementFile.h"
#include "statements/StatementText.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <optional>

namespace quillane {
namespace {

constexpr std::size_t fieldCount(char kind)
{
    // Any kind byte other than the three gives 0, which recordAt treats as not a record.
    return kind == ofxrecord::kStatement ? 4 : kind == ofxrecord::kTransaction ? 7 : kind == ofxrecord::kEnd ? 1 : 0;
}

struct Record {
    char kind = 0;
    QList<QByteArray> fields;
};

// One record at `pos`, or nullopt when the bytes end inside it or it is not a record.
std::optional<Record> recordAt(const QByteArray &bytes, qsizetype &pos)
{
    // Example: an end record with result "0" is 'E', a length of 1 in four bytes, then "0": 6
    // bytes in all.
    if (pos >= bytes.size())
        return std::nullopt;
    Record record;
    record.kind = bytes[pos];
    const std::size_t count = fieldCount(record.kind);
    if (count == 0)
        return std::nullopt;
    qsizetype at = pos + 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        // On any nullopt pos is left where it was, so a caller can try the same offset again once
        // more bytes arrive.
        if (bytes.size() - at < qsizetype(sizeof length))
            return std::nullopt;
        std::memcpy(&length, bytes.constData() + at, sizeof length);
        at += qsizetype(sizeof length);
        // A length larger than what remains, whether cut short or bogus, ends reading here.
        if (qsizetype(length) > bytes.size() - at)
            return std::nullopt;
        record.fields.append(bytes.mid(at, qsizetype(length)));
        at += qsizetype(length);
    }
    // pos advances only once every field of the record is whole.
    pos = at;
    return record;
}

QDate dateOf(const QByteArray &seconds)
{
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok);
    // fromSecsSinceEpoch uses local time, so the date is the local calendar day. An empty or
    // non-numeric field gives an invalid QDate.
    return ok ? QDateTime::fromSecsSinceEpoch(value).date() : QDate();
}

std::optional<Decimal> centsOf(const QByteArray &text)
{
    bool ok = false;
    const qint64 cents = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The whole-cent text from cents() is read back with two decimals; for example -123456 stands
    // for -1234.56. An empty field fails toLongLong and gives nullopt.
    return Decimal::fromUnits(cents, 2);
}

QString transactionName(const StatementTransaction &transaction, int number)
{
    return transaction.bankId.isEmpty() ? QStringLiteral("booking %1").arg(number)
                                        : QStringLiteral("booking %1 (FITID %2)").arg(number).arg(transaction.bankId);
}

} // namespace

void OfxRecordWriter::field(const char *data, std::size_t size)
{
    const auto length = static_cast<std::uint32_t>(size);
    char prefix[sizeof length];
    std::memcpy(prefix, &length, sizeof length);
    m_bytes.append(prefix, sizeof prefix);
    m_bytes.append(data, size);
}

OfxRecordCount countOfxRecords(const QByteArray &bytes, qsizetype from)
{
    // wholeBytes starts at from, so when no new record is whole the caller's offset stays the
    // same.
    OfxRecordCount count{from, 0};
    qsizetype pos = from;
    while (const std::optional<Record> record = recordAt(bytes, pos)) {
        count.wholeBytes = pos;
        if (record->kind == ofxrecord::kTransaction)
            ++count.transactions;
    }
    return count;
}

StatementResult statementFromOfxRecords(const QByteArray &bytes, const QString &path)
{
    Statement statement;
    QStringList accounts;
    bool sawStatement = false;
    std::optional<int> result;
    qsizetype pos = 0;
    while (const std::optional<Record> record = recordAt(bytes, pos)) {
        // fields[0] is the account id in statement and transaction records; in the end record it
        // is the result code, read below.
        const QString account = bankText(record->fields[0]).trimmed();
        if (record->kind == ofxrecord::kEnd) {
            result = record->fields[0].toInt();
            break;
        }
        // Account ids from both record kinds are kept distinct, in the order first seen.
        if (!account.isEmpty() && !accounts.contains(account))
            accounts << account;
        if (record->kind == ofxrecord::kStatement) {
            sawStatement = true;
            // A later statement record overwrites the values of an earlier one.
            statement.accountId = account;
            if (!record->fields[1].isEmpty())
                statement.closingBalance = centsOf(record->fields[1]);
            statement.firstDate = dateOf(record->fields[2]);
            statement.lastDate = dateOf(record->fields[3]);
            continue;
        }
        StatementTransaction transaction;
        transaction.date = dateOf(record->fields[1]);
        transaction.bankId = bankText(record->fields[3]).trimmed();
        transaction.checkNumber = bankText(record->fields[4]).trimmed();
        transaction.payee = bankText(record->fields[5]).trimmed();
        transaction.memo = bankText(record->fields[6]).trimmed();
        // Bookings are numbered from 1 in file order for messages; a failing booking is not yet
        // appended, so it gets the next number.
        const int number = int(statement.transactions.size() + 1);
        if (!transaction.date.isValid())
            return StatementResult::failure(statementError(
                path, 0, QStringLiteral("%1 has no date").arg(transactionName(transaction, number))));
        const std::optional<Decimal> amount = centsOf(record->fields[2]);
        if (!amount)
            return StatementResult::failure(statementError(
                path, 0,
                QStringLiteral("%1 has no amount, or one too large to hold").arg(transactionName(transaction, number))));
        transaction.amount = *amount;
        statement.transactions.append(transaction);
    }
    // A stream without an end record was cut short; this is checked before the result code.
    if (!result)
        return StatementResult::failure(
            statementError(path, 0, QStringLiteral("libofx stopped before it finished reading the file")));
    if (*result != 0)
        return StatementResult::failure(statementError(
            path, 0,
            *result < 0 ? QStringLiteral("this is not an OFX or QFX file that libofx can read")
                        : QStringLiteral("the OFX is damaged or cut short; libofx could not read it to the end")));
    // Example: ids 123 and 456 give "2 accounts (123, 456)".
    if (accounts.size() > 1)
        return StatementResult::failure(statementError(
            path, 0,
            QStringLiteral("the file holds statements for %1 accounts (%2); download one account at a time")
                .arg(accounts.size())
                .arg(accounts.join(QStringLiteral(", ")))));
    // A statement record with no bookings passes; bookings without a statement record pass too.
    if (!sawStatement && statement.transactions.isEmpty())
        return StatementResult::failure(statementError(path, 0, QStringLiteral("the file holds no bank or card statement")));
    // With no id on a statement record, the first id seen on any record is used.
    if (statement.accountId.isEmpty() && !accounts.isEmpty())
        statement.accountId = accounts.first();
    completeStatement(statement);
    return StatementResult::success(std::move(statement));
}

} // namespace quillane
