#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillane::test {

// A program that reads our exports, run to its end.
struct ReaderRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool started = false;
    // "hledger (exit 1): <its standard error>" for failure messages.
    QString describe(const QString &program) const;
};

// environment: "NAME=value" sets, a bare "NAME" removes.
ReaderRun runReader(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                    const QStringList &environment = {});

// The amount before an account name in a hledger or ledger balance report
// ("1,663.53  assets:checking", ledger's "3580  assets:checking"), as
// "1663.53"; empty when the account is not there.
QString balanceIn(const QByteArray &report, const QString &account);

} // namespace quillane::test
