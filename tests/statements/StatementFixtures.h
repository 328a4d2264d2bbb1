#pragma once

#include "statements/Statement.h"

#include <QByteArray>
#include <QString>

namespace quillane::test {

// A fixture under tests/statements/fixtures.
QString statementFixture(const QString &name);

// A statement as plain lines, compared whole so any field read wrong shows:
//   account <id>
//   period <first> <last>
//   closing <amount or "none">
//   <date> | <amount> | <check> | <payee> | <memo> | <id>   (one per booking)
QString describeStatement(const Statement &statement);

// Writes `bytes` to `dir/name` and returns the path.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes);

} // namespace quillane::test
