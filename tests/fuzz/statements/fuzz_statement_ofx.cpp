// libFuzzer target for the OFX reader. libofx reads files only, so each
// input goes to a temporary file first. libofx runs in this process here
// (the reader's child process would hide what happens from the fuzzer).
#include "StatementChecks.h"

#include "statements/OfxStatementReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const QString path = dir.filePath(QStringLiteral("input.ofx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const StatementResult result = OfxStatementReader::readInProcess(path);
    checkStatement(result);
    // An amount libofx would misread never reaches a statement.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (result.ok() && findMisreadOfxAmount(bytes))
        std::abort();
    return 0;
}
