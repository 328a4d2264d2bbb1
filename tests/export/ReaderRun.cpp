/*
 * Runs an external program to its end and keeps its exit code and both output streams in a
 * ReaderRun. It also reads an amount out of a ledger-style balance report. runReader starts the
 * process with an optionally edited copy of the system environment, writes any input to its
 * standard input, and then closes that channel.
 */
#include "ReaderRun.h"

#include <QProcess>
#include <QRegularExpression>

namespace quillane::test {

QString ReaderRun::describe(const QString &program) const
{
    // At most 2000 bytes of each stream go into the message, which keeps failure output short.
    return QStringLiteral("%1 (exit %2): %3 %4")
        .arg(program)
        .arg(exitCode)
        .arg(QString::fromUtf8(err.left(2000)), QString::fromUtf8(out.left(2000)));
}

ReaderRun runReader(const QString &program, const QStringList &arguments, const QByteArray &input,
                    const QStringList &environment)
{
    ReaderRun run;
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            if (equals < 0) // a bare name removes the variable
                env.remove(pair);
            else
                env.insert(pair.left(equals), pair.mid(equals + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    // If the program does not start within 10 seconds, the run returns with started false and
    // exitCode still -1.
    run.started = process.waitForStarted(10000);
    if (!run.started)
        return run;
    if (!input.isEmpty())
        process.write(input);
    // The write channel is always closed, so a program that reads standard input sees end of file
    // even when no input was given.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash reports -1, so a nonzero exit code and a crash both fail a check for 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString balanceIn(const QByteArray &report, const QString &account)
{
    const QRegularExpression line(QStringLiteral("(-?[0-9][0-9,]*)(\\.[0-9]+)?\\s+%1\\s*$")
                                      .arg(QRegularExpression::escape(account)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(report));
    if (!match.hasMatch())
        return {};
    // Fractions are padded or cut to two digits, so "1,663.5" gives "1663.50" and ledger's "3580"
    // (no fraction captured) gives "3580.00".
    const QString cents = (match.captured(2).mid(1) + QStringLiteral("00")).left(2);
    return match.captured(1).remove(QLatin1Char(',')) + QLatin1Char('.') + cents;
}

} // namespace quillane::test
