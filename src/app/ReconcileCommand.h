#pragma once

#include <QStringList>

#include <cstdio>

namespace quillane {

// `quillane reconcile --statement FILE [--closing-balance AMOUNT]
// [--layout NAME] [--day-first|--month-first] [--record] FOLDER`: the
// arguments after "reconcile". Prints the worksheet and the lists; 0 when the
// statement balances, 1 when it does not, 2 when nothing could be done.
int runReconcileCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);

} // namespace quillane
