#include "app/CommandOutput.h"

namespace quillane {

void printText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int commandFailure(std::FILE *err, const QString &message)
{
    printText(err, QStringLiteral("quillane: %1\n").arg(message));
    return kCommandNothingDone;
}

} // namespace quillane
