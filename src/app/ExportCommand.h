#pragma once

#include <QStringList>

#include <cstdio>

namespace quillane {

// `quillane export --format csv|ofx|qif|journal [--output FILE]
// [--day-first|--month-first] PAGE_OR_FOLDER…`: the arguments after "export".
int runExportCommand(const QStringList &arguments, std::FILE *out, std::FILE *err);

} // namespace quillane
