/*
 * Keeps a folder's finished reconciliations in one UTF-8 text file. It holds a heading with the
 * format version, then for each reconciliation a blank line, a "reconciliation" line,
 * tab-separated key and value lines, and an "end" line. toText writes this form with text values
 * percent-escaped, and Parser reads it back, stopping at the first bad line with the file name and
 * line number. append and renamePage load the whole list and write it all back through QSaveFile,
 * while fromMatch builds a new record from a session's matches.
 */
#include "statements/ReconciliationRecord.h"

#include "common/AmountReading.h"
#include "fieldfile/WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillane {
namespace {

const char kHeading[] = "Quillane reconciliations ";
const QString kFileName = QStringLiteral("Reconciliations.txt");

// Only "%" and the characters that would break the line format are escaped, so "50%" followed by a
// tab and "off" becomes "50%25%09off", and one value never spans a tab or a line.
QString escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('%'))
            result += QLatin1String("%25");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("%09");
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("%0A");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("%0D");
        else
            result += c;
    }
    return result;
}

QString unescaped(const QString &text)
{
    // fromPercentEncoding decodes every %XX sequence, so whatever escaped() wrote comes back:
    // "50%25" reads as "50%".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString date(QDate day)
{
    // An invalid date is written as an empty field, which readDate reads back as an invalid date.
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

class Parser {
public:
    Parser(const QByteArray &text, const QString &fileName) : m_fileName(fileName)
    {
        // The text is split on LF only, and nextLine drops a trailing CR, so a file saved with
        // CRLF reads the same.
        m_lines = text.split('\n');
    }

    QVector<Reconciliation> parse(QString *error)
    {
        QVector<Reconciliation> result;
        // readHeading's messages already carry the file and line, so they are passed on without
        // fail()'s prefix.
        if (!readHeading()) {
            *error = m_error;
            return {};
        }
        std::optional<Reconciliation> open;
        while (nextLine()) {
            // A blank line, such as the one written before each reconciliation, splits into one
            // empty field and is skipped.
            if (m_fields.size() == 1 && m_fields.first().isEmpty())
                continue;
            const QString key = m_fields.first();
            // Records may not nest, and no key may stand outside a record; "end" appends the open
            // record.
            if (key == QLatin1String("reconciliation")) {
                if (open)
                    return fail(error, QStringLiteral("a reconciliation starts before the one above ends"));
                open = Reconciliation();
            } else if (!open) {
                return fail(error, QStringLiteral("\"%1\" outside a reconciliation").arg(key.left(40)));
            } else if (key == QLatin1String("end")) {
                result.append(*open);
                open.reset();
            } else if (!readField(key, *open)) {
                return fail(error, m_error);
            }
        }
        // A file that stops inside a record is rejected whole, not read up to its last complete
        // record.
        if (open)
            return fail(error, QStringLiteral("the last reconciliation has no end: the file was cut short"));
        return result;
    }

private:
    bool readHeading()
    {
        if (!nextLine() || !m_line.startsWith(QLatin1String(kHeading))) {
            m_error = QStringLiteral("%1, line 1: is not a reconciliation file of this program").arg(m_fileName);
            return false;
        }
        bool ok = false;
        // The version is whatever follows the heading text; anything that is not a whole number of
        // at least 1 fails.
        const int version = m_line.mid(int(qstrlen(kHeading))).toInt(&ok);
        if (!ok || version < 1) {
            m_error = QStringLiteral("%1, line 1: the version is not a number").arg(m_fileName);
            return false;
        }
        if (version > ReconciliationRecord::kVersion) {
            m_error = QStringLiteral("%1: was written by a newer version of Quillane (format %2); "
                                     "this one reads format %3 and changes nothing")
                          .arg(m_fileName)
                          .arg(version)
                          .arg(ReconciliationRecord::kVersion);
            return false;
        }
        return true;
    }

    bool nextLine()
    {
        if (m_index >= m_lines.size())
            return false;
        // m_index moves past the line being read, so it then holds that line's 1-based number,
        // which fail() reports.
        QByteArray bytes = m_lines.at(m_index++);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        m_line = QString::fromUtf8(bytes);
        m_fields = m_line.split(QLatin1Char('\t'));
        return true;
    }

    bool readField(const QString &key, Reconciliation &reconciliation)
    {
        // Each key takes a fixed number of values: "period" with one value fails as needing 2
        // values when the line has 1.
        const auto want = [&](int count) {
            if (m_fields.size() == count + 1)
                return true;
            m_error = QStringLiteral("\"%1\" needs %2 values, the line has %3").arg(key).arg(count).arg(m_fields.size() - 1);
            return false;
        };
        if (key == QLatin1String("statement")) {
            if (!want(1))
                return false;
            reconciliation.statementFile = unescaped(m_fields.at(1));
        } else if (key == QLatin1String("account")) {
            if (!want(1))
                return false;
            reconciliation.accountId = unescaped(m_fields.at(1));
        } else if (key == QLatin1String("period")) {
            return want(2) && readDate(m_fields.at(1), &reconciliation.periodStart)
                && readDate(m_fields.at(2), &reconciliation.periodEnd);
        } else if (key == QLatin1String("closing balance")) {
            return want(1) && readDecimal(m_fields.at(1), &reconciliation.closingBalance);
        } else if (key == QLatin1String("finished")) {
            return want(1) && readDate(m_fields.at(1), &reconciliation.finished);
        } else if (key == QLatin1String("cleared")) {
            if (!want(6))
                return false;
            ClearedRow row;
            row.pageFile = unescaped(m_fields.at(1));
            bool ok = false;
            row.row = m_fields.at(2).toInt(&ok);
            // Row numbers outside 1 to 31 are rejected.
            if (!ok || row.row < 1 || row.row > 31) {
                m_error = QStringLiteral("\"%1\" is not a row of a page").arg(m_fields.at(2).left(20));
                return false;
            }
            if (!readDate(m_fields.at(3), &row.date) || !readDecimal(m_fields.at(4), &row.amount))
                return false;
            row.checkNumber = unescaped(m_fields.at(5));
            row.bankId = unescaped(m_fields.at(6));
            reconciliation.cleared.append(row);
        } else if (key == QLatin1String("seen")) {
            if (!want(1))
                return false;
            reconciliation.seenIds.append(unescaped(m_fields.at(1)));
        } else {
            m_error = QStringLiteral("unknown line \"%1\"").arg(key.left(40));
            return false;
        }
        return true;
    }

    bool readDate(const QString &text, QDate *day)
    {
        // An empty field is accepted as no date, which is the form date() writes for an invalid
        // day.
        if (text.isEmpty()) {
            *day = QDate();
            return true;
        }
        *day = QDate::fromString(text, Qt::ISODate);
        if (day->isValid())
            return true;
        m_error = QStringLiteral("\"%1\" is not a date (YYYY-MM-DD)").arg(text.left(20));
        return false;
    }

    bool readDecimal(const QString &text, Decimal *value)
    {
        const AmountReading reading = readAmount(text);
        // Only a reading of kind Readable is taken; anything else fails, quoting the text cut to
        // 30 characters.
        if (reading.kind == AmountReading::Kind::Readable) {
            *value = reading.value;
            return true;
        }
        m_error = QStringLiteral("\"%1\" is not an amount").arg(text.left(30));
        return false;
    }

    QVector<Reconciliation> fail(QString *error, const QString &why)
    {
        *error = QStringLiteral("%1, line %2: %3").arg(m_fileName).arg(m_index).arg(why);
        return {};
    }

    QString m_fileName;
    QList<QByteArray> m_lines;
    int m_index = 0;
    QString m_line;
    QStringList m_fields;
    QString m_error;
};

QString write(const QString &folder, const QVector<Reconciliation> &reconciliations)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(ReconciliationRecord::fileNameIn(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    const QString error = writeWholeAndCommit(file, ReconciliationRecord::toText(reconciliations));
    if (!error.isEmpty())
        return QStringLiteral("%1: cannot be written: %2").arg(QDir::toNativeSeparators(file.fileName()), error);
    return {};
}

} // namespace

QString ReconciliationRecord::fileNameIn(const QString &folder)
{
    return QDir(folder).filePath(kFileName);
}

Reconciliation ReconciliationRecord::fromMatch(const QString &statementFile, const Statement &statement,
                                              Decimal closingBalance, const MatchResult &result,
                                              const QVector<RegisterEntry> &entries, QDate finished)
{
    Reconciliation reconciliation;
    // Only the statement's file name is kept, without its folder.
    reconciliation.statementFile = QFileInfo(statementFile).fileName();
    reconciliation.accountId = statement.accountId;
    reconciliation.periodStart = statement.firstDate;
    reconciliation.periodEnd = statement.lastDate;
    reconciliation.closingBalance = closingBalance;
    reconciliation.finished = finished;
    // One cleared row per matched pair, with its page, row, date, amount and check number from the
    // register entry and its bank id from the booking.
    for (const MatchedPair &pair : result.matched) {
        const RegisterEntry &entry = entries.at(pair.entry);
        reconciliation.cleared.append({entry.pageFile, entry.row, entry.date, entry.amount, entry.checkNumber,
                                       statement.transactions.at(pair.statement).bankId});
    }
    // Every booking with a bank id is recorded as seen, whether matched or not.
    for (const StatementTransaction &booking : statement.transactions)
        if (!booking.bankId.isEmpty())
            reconciliation.seenIds.append(booking.bankId);
    return reconciliation;
}

QByteArray ReconciliationRecord::toText(const QVector<Reconciliation> &reconciliations)
{
    QString text = QLatin1String(kHeading) + QString::number(kVersion) + QLatin1Char('\n');
    const auto line = [&text](const QStringList &fields) { text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n'); };
    for (const Reconciliation &r : reconciliations) {
        text += QLatin1Char('\n');
        line({QStringLiteral("reconciliation")});
        line({QStringLiteral("statement"), escaped(r.statementFile)});
        // The account line is written only for a known id; on reading, a record without it keeps
        // an empty id.
        if (!r.accountId.isEmpty())
            line({QStringLiteral("account"), escaped(r.accountId)});
        line({QStringLiteral("period"), date(r.periodStart), date(r.periodEnd)});
        // Amounts are written with two decimal places and read back through readAmount.
        line({QStringLiteral("closing balance"), r.closingBalance.toString(2)});
        line({QStringLiteral("finished"), date(r.finished)});
        for (const ClearedRow &row : r.cleared)
            line({QStringLiteral("cleared"), escaped(row.pageFile), QString::number(row.row), date(row.date),
                  row.amount.toString(2), escaped(row.checkNumber), escaped(row.bankId)});
        for (const QString &id : r.seenIds)
            line({QStringLiteral("seen"), escaped(id)});
        line({QStringLiteral("end")});
    }
    return text.toUtf8();
}

QVector<Reconciliation> ReconciliationRecord::fromText(const QByteArray &text, const QString &fileName, QString *error)
{
    // The error is cleared first, so an empty error with an empty list means a file that holds no
    // reconciliations.
    error->clear();
    return Parser(text, fileName).parse(error);
}

QVector<Reconciliation> ReconciliationRecord::load(const QString &folder, QString *error)
{
    error->clear();
    const QString path = fileNameIn(folder);
    const QFileInfo info(path);
    // A missing file is no error and gives an empty list. A symbolic link that leads nowhere does
    // not count as missing and fails below as not a regular file.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.isFile()) {
        *error = QStringLiteral("%1: is not a regular file").arg(shown);
        return {};
    }
    // The size is checked before reading, and the read takes at most one byte past the limit.
    if (info.size() > kLargestFile) {
        *error = QStringLiteral("%1: is too large to be a reconciliation file (%2 bytes)").arg(shown).arg(info.size());
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot be read: %2").arg(shown, file.errorString());
        return {};
    }
    return fromText(file.read(kLargestFile + 1), shown, error);
}

QString ReconciliationRecord::append(const QString &folder, const Reconciliation &reconciliation)
{
    QString error;
    QVector<Reconciliation> all = load(folder, &error);
    if (!error.isEmpty())
        return error; // a damaged or newer file is never overwritten
    all.append(reconciliation);
    return write(folder, all);
}

QString ReconciliationRecord::renamePage(const QString &folder, const QString &oldName, const QString &newName)
{
    QString error;
    QVector<Reconciliation> all = load(folder, &error);
    // A file that fails to load, is missing or is empty is left untouched, and the file is
    // rewritten only when some cleared row named the old page.
    if (!error.isEmpty() || all.isEmpty())
        return error;
    bool renamed = false;
    for (Reconciliation &r : all)
        for (ClearedRow &row : r.cleared)
            if (row.pageFile == oldName) {
                row.pageFile = newName;
                renamed = true;
            }
    return renamed ? write(folder, all) : QString();
}

} // namespace quillane
