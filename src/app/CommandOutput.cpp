/*
 * Writes command output as UTF-8 with control characters shown rather than obeyed; printText keeps
 * line feeds, oneLine shows them too, and commandFailure reports through printText.
 */
#include "app/CommandOutput.h"

#include "export/LineText.h"

namespace quillane {

void printText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = withControlsShown(text, u"\n").toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

QString oneLine(const QString &text)
{
    return withControlsShown(text);
}

int commandFailure(std::FILE *err, const QString &message)
{
    printText(err, QStringLiteral("quillane: %1\n").arg(message));
    return kCommandNothingDone;
}

} // namespace quillane
