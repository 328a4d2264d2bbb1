// libFuzzer target for the named-field file loader: any bytes must load or
// fail cleanly, and whatever loads must save and load back unchanged.
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace quillane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const FieldFileLoadResult loaded = NamedFieldFile::load(device);

    // The device loader and the in-memory decoder must agree.
    const std::optional<NamedFieldSet> decoded = FieldFileFormat::decode(bytes);
    if (loaded.ok() != decoded.has_value() || (decoded && *decoded != *loaded.set()))
        std::abort();

    if (decoded) {
        const std::optional<NamedFieldSet> again = NamedFieldSet::fromBytes(decoded->toBytes());
        if (!again || *again != *decoded)
            std::abort();
    }
    return 0;
}
