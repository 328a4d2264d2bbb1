/*
 * Describes named-field content to the stream cipher: its header size and its full length.
 */
#include "cardsafe/FieldFileContent.h"

#include "fieldfile/FieldFileFormat.h"

namespace quillane {

StreamContentFormat fieldFileContent()
{
    return { FieldFileFormat::kHeaderSize, [](QByteArrayView firstBytes) -> std::optional<qint64> {
                const std::optional<quint32> payload = FieldFileFormat::readHeader(firstBytes);
                if (!payload)
                    return std::nullopt;
                // A readable header with payload 100 gives kHeaderSize + 100. An unreadable header
                // gives no length.
                return FieldFileFormat::kHeaderSize + qint64(*payload);
            } };
}

} // namespace quillane
