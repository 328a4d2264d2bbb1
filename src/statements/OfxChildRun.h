#pragma once

#include "statements/StatementReader.h"

#include <QByteArray>
#include <QString>

namespace quillane {

// libofx runs in a child process: its reading time grows faster than the
// file (31,000 bookings take seconds, 100,000 minutes) and it has no way to
// stop, so a cancel ends the child at once; a crash inside libofx ends only
// the child. Its records come back through a pipe; its temporary copy of
// the file goes into a folder removed afterwards.
struct OfxChildOutcome {
    QByteArray records;
    bool cancelled = false;
    QString failure; // the child could not be started or ended abnormally
};

OfxChildOutcome runLibofxInChild(const QString &path, const StatementProgress &progress);

} // namespace quillane
