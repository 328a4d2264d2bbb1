#pragma once

#include <QString>

#include <cstdio>

namespace quillane {

// Exit statuses shared by every command.
constexpr int kCommandDone = 0;
constexpr int kCommandDoneWithProblems = 1;
constexpr int kCommandNothingDone = 2;

// Writes text as UTF-8, whatever the locale. Every control character but
// the line feed is shown (U+FFFD), never obeyed: no name or text read from
// a file can steer the terminal it is printed on.
void printText(std::FILE *stream, const QString &text);
// A text from outside (a file's name, a description, a bank's payee) kept
// on its one line of output: its own line breaks are shown, not obeyed.
QString oneLine(const QString &text);
// "quillane: MESSAGE" on standard error; returns kCommandNothingDone.
int commandFailure(std::FILE *err, const QString &message);

} // namespace quillane
