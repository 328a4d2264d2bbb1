/*
 * Reads OFX and QFX files. precheck loads the file within the size bound and scans it for amounts
 * with separators that libofx would misread. read then runs libofx in a child process, where
 * progress can cancel it. readInProcess runs libofx here instead, under the libofx mutex. Both
 * turn the record stream into a statement through statementFromOfxRecords.
 */
#include "statements/OfxStatementReader.h"

#include "statements/OfxChildRun.h"
#include "statements/OfxLibraryRun.h"
#include "statements/OfxRecords.h"
#include "statements/StatementFile.h"

#include <QFile>
#include <QRegularExpression>

namespace quillane {
namespace {

// Checks that come before libofx: the size bound, and amounts it would misread.
std::optional<QString> precheck(const QString &path)
{
    QString error;
    const std::optional<QByteArray> bytes = readStatementBytes(path, &error);
    if (!bytes)
        return error;
    if (const std::optional<OfxAmountProblem> problem = findMisreadOfxAmount(*bytes))
        return statementError(path, problem->line,
                              QStringLiteral("the amount \"%1\" has a thousands separator, which OFX does not "
                                             "allow and libofx would misread")
                                  .arg(problem->text));
    return std::nullopt;
}

} // namespace

std::optional<OfxAmountProblem> findMisreadOfxAmount(const QByteArray &bytes)
{
    // Matches two separators anywhere, or a comma followed by exactly three digits at the end.
    // "1,234.56" and "1,234" match; "1234,56" and "-12.50" pass.
    static const QRegularExpression misread(QStringLiteral("(?:[.,].*[.,])|(?:,\\d{3}$)"));
    int line = 1;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') {
            ++line;
            continue;
        }
        if (bytes[at] != '<')
            continue;
        // Both tags are 7 characters with the closing bracket, so the value starts at at + 8.
        // Uppercasing lets any letter case match.
        const QByteArray tag = bytes.mid(at + 1, 7).toUpper();
        if (tag != "TRNAMT>" && tag != "BALAMT>")
            continue;
        const qsizetype start = at + 8;
        qsizetype end = start;
        // The value runs to the next tag or the end of the line, so amounts without closing tags
        // are found as well.
        while (end < bytes.size() && bytes[end] != '<' && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QString value = QString::fromLatin1(bytes.mid(start, end - start)).trimmed();
        if (misread.match(value).hasMatch())
            return OfxAmountProblem{line, value};
        // Resumes at the character that ended the value, so a newline there still advances the
        // line count.
        at = end - 1;
    }
    return std::nullopt;
}

StatementResult OfxStatementReader::read(const QString &path, const StatementReadOptions &options) const
{
    if (const std::optional<QString> problem = precheck(path))
        return StatementResult::failure(*problem);
    const OfxChildOutcome outcome = runLibofxInChild(path, options.progress);
    // A cancel is reported as stopped, not as a failure.
    if (outcome.cancelled)
        return StatementResult::stopped();
    if (!outcome.failure.isEmpty())
        return StatementResult::failure(statementError(path, 0, outcome.failure));
    return statementFromOfxRecords(outcome.records, path);
}

StatementResult OfxStatementReader::readInProcess(const QString &path)
{
    if (const std::optional<QString> problem = precheck(path))
        return StatementResult::failure(*problem);
    QByteArray records;
    {
        // The lock covers only the libofx run; turning the records into a statement happens after
        // it is released.
        const std::lock_guard<std::timed_mutex> lock(libofxMutex());
        runLibofx(QFile::encodeName(path).constData(),
                  [&records](const std::string &record) { records.append(record.data(), qsizetype(record.size())); });
    }
    return statementFromOfxRecords(records, path);
}

} // namespace quillane
