#pragma once

#include <QString>

#include <cstdio>

namespace quillane {

// Exit statuses shared by every command.
constexpr int kCommandDone = 0;
constexpr int kCommandDoneWithProblems = 1;
constexpr int kCommandNothingDone = 2;

// Writes text as UTF-8, whatever the locale.
void printText(std::FILE *stream, const QString &text);
// "quillane: MESSAGE" on standard error; returns kCommandNothingDone.
int commandFailure(std::FILE *err, const QString &message);

} // namespace quillane
