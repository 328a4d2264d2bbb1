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

} // namespace quillane::test
