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
    static const QRegularExpression amount(QStringLiteral("<(?:TRNAMT|BALAMT)>\\s*([^<\\r\\n]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression misread(QStringLiteral("(?:[.,].*[.,])|(?:,\\d{3}\\s*$)"));
    const QString text = QString::fromLatin1(bytes);
    QRegularExpressionMatchIterator it = amount.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString value = match.captured(1).trimmed();
        if (misread.match(value).hasMatch())
            return OfxAmountProblem{int(text.left(match.capturedStart(1)).count(QLatin1Char('\n')) + 1), value};
    }
    return std::nullopt;
}

StatementResult OfxStatementReader::read(const QString &path, const StatementReadOptions &options) const
{
    if (const std::optional<QString> problem = precheck(path))
        return StatementResult::failure(*problem);
    const OfxChildOutcome outcome = runLibofxInChild(path, options.progress);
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
        const std::lock_guard<std::timed_mutex> lock(libofxMutex());
        runLibofx(QFile::encodeName(path).constData(),
                  [&records](const std::string &record) { records.append(record.data(), qsizetype(record.size())); });
    }
    return statementFromOfxRecords(records, path);
}

} // namespace quillane
