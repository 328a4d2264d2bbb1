#pragma once

#include <QStringList>

#include <cstdio>

namespace quillane {

// Whether the arguments ask for a run without windows ("export", "--help",
// "--version"); anything else starts the application as always.
bool isCommandLineRun(int argc, char **argv);

// Runs such a command: `quillane export --format csv|ofx|qif|journal
// [--output FILE] [--day-first|--month-first] PAGE_OR_FOLDER…`, `--help`,
// `--version`. Needs a QCoreApplication, never a display. Exit status: 0
// written, 1 written with problems listed on standard error, 2 nothing
// written (bad arguments, or a path that is not a readable page).
int runCommandLine(const QStringList &arguments, std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace quillane
