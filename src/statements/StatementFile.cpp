/*
 * Reads a statement file into memory within a fixed size bound and words every failure as an error
 * that names the file. parseStatementBytes joins the read to a format parser. The parser runs only
 * when the bytes were read, and any read failure becomes a failed StatementResult.
 * statementDateProblem turns a date that failed to read into the reason shown for it.
 */
#include "statements/StatementFile.h"

#include <QFile>
#include <QFileInfo>

namespace quillane {

QString statementError(const QString &path, int line, const QString &what)
{
    // Only the file name is shown, never the folder it sits in.
    const QString name = QFileInfo(path).fileName();
    // A line of 0, or any negative line, leaves the line number out of the message.
    if (line > 0)
        return QStringLiteral("%1, line %2: %3").arg(name).arg(line).arg(what);
    return QStringLiteral("%1: %2").arg(name, what);
}

std::optional<QByteArray> readStatementBytes(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // The path is checked before anything is opened, so a missing path and a folder get their own
    // messages rather than an open error.
    if (!info.exists()) {
        *error = statementError(path, 0, QStringLiteral("the file does not exist"));
        return std::nullopt;
    }
    if (!info.isFile()) {
        *error = statementError(path, 0, QStringLiteral("this is not a file"));
        return std::nullopt;
    }
    // The message gives the bound in megabytes: 64 MB for the bound of 64 << 20 bytes.
    if (info.size() > kMaxStatementBytes) {
        *error = statementError(path, 0,
                                QStringLiteral("the file is larger than a statement may be (at most %1 MB)")
                                    .arg(kMaxStatementBytes >> 20));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = statementError(path, 0, QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
        return std::nullopt;
    }
    // Read no more than the bound even if the file grew since it was measured.
    QByteArray bytes = file.read(kMaxStatementBytes + 1);
    // Asking for one byte more than the bound tells a file that has grown past it apart from one
    // exactly at the bound.
    if (bytes.size() > kMaxStatementBytes) {
        *error = statementError(path, 0,
                                QStringLiteral("the file is larger than a statement may be (at most %1 MB)")
                                    .arg(kMaxStatementBytes >> 20));
        return std::nullopt;
    }
    // A read that stops early under the bound still fails here rather than handing a partial file
    // to the parser.
    if (file.error() != QFile::NoError) {
        *error = statementError(path, 0, QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

} // namespace quillane

namespace quillane {

StatementResult parseStatementBytes(const QString &path,
                                    const std::function<StatementResult(const QByteArray &bytes)> &parse)
{
    QString error;
    const std::optional<QByteArray> bytes = readStatementBytes(path, &error);
    // A file that cannot be read never reaches the parser, and the caller gets the read error as
    // the result's error.
    if (!bytes)
        return StatementResult::failure(error);
    return parse(*bytes);
}

QString statementDateProblem(const QString &text, const DateReading &date, DateOrder order)
{
    // Every reading except one that works only in the other order keeps its own reason.
    if (date.kind != DateReading::Kind::OtherOrder)
        return date.reason;
    // The message names the order the date would read in and the order chosen. With month first
    // chosen, it says the date reads only day first.
    const bool monthFirst = order == DateOrder::MonthFirst;
    return QStringLiteral("the date \"%1\" reads only %2 first, but the file is read %3 first: choose the other date order")
        .arg(text.trimmed(), monthFirst ? QStringLiteral("day") : QStringLiteral("month"),
             monthFirst ? QStringLiteral("month") : QStringLiteral("day"));
}

} // namespace quillane
