/*
 * Helpers for the statement tests: a fixture path inside the source tree, a statement turned into
 * plain lines so a whole read can be compared as one string, and a file writer that stops the run
 * when it cannot write.
 */
#include "StatementFixtures.h"

#include <QFile>
#include <QStringList>
#include <QtTest>

namespace quillane::test {

QString statementFixture(const QString &name)
{
    // The root comes from the QUILLANE_SOURCE_DIR environment variable, read in the local 8-bit
    // encoding, so fixtures are found from whatever directory the test runs in.
    return QString::fromLocal8Bit(qgetenv("QUILLANE_SOURCE_DIR")) + QStringLiteral("/tests/statements/fixtures/") + name;
}

QString describeStatement(const Statement &statement)
{
    QStringList lines;
    lines << QStringLiteral("account %1").arg(statement.accountId);
    lines << QStringLiteral("period %1 %2")
                 .arg(statement.firstDate.toString(Qt::ISODate), statement.lastDate.toString(Qt::ISODate));
    lines << QStringLiteral("closing %1")
                 .arg(statement.closingBalance ? statement.closingBalance->toString(2) : QStringLiteral("none"));
    for (const StatementTransaction &t : statement.transactions)
        lines << QStringList{t.date.toString(Qt::ISODate), t.amount.toString(2), t.checkNumber, t.payee, t.memo, t.bankId}
                     .join(QStringLiteral(" | "));
    return lines.join(QLatin1Char('\n'));
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    // A failed open or a short write calls qFatal, which ends the whole test process instead of
    // failing one check.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace quillane::test
