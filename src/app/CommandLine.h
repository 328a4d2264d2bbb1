#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace quillane {

// What the arguments ask for: a command run without windows ("export",
// "--help", "--version", or a mistake to report), or the application's
// windows, with a page file to open after the login.
struct StartRequest {
    bool windows = true;
    QString pageFile; // empty: the page the login offers as always
};

StartRequest startRequestOf(int argc, char **argv);

// Runs a command: `quillane export …`, `--help`, `--version`. Needs a
// QCoreApplication, never a display. Exit status: 0 done, 1 done with
// problems listed on standard error, 2 nothing done (bad arguments, or a
// path that is not a readable page).
int runCommandLine(const QStringList &arguments, std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace quillane
