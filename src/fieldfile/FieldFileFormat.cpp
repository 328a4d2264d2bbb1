/*
 * Turns a NamedFieldSet into the header-plus-payload layout and parses it back. encode builds the
 * payload first so its length is known for the header. decode checks the header with readHeader,
 * limits the payload to the announced length and passes it to decodePayload. decodePayload walks
 * the payload with a PayloadReader, whose single position only moves forward and checks what
 * remains before any read. Every failure returns nullopt and, when an error pointer is given, sets
 * a one-sentence reason.
 */
#include "fieldfile/FieldFileFormat.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace quillane::FieldFileFormat {
namespace {

// error may be null when the caller wants no reason.
void setError(QString *error, const char *text)
{
    if (error)
        *error = QString::fromLatin1(text);
}

void appendWord(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Reads from a payload whose every length is checked against what is left.
class PayloadReader {
public:
    explicit PayloadReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype remaining() const { return m_bytes.size() - m_position; }

    std::optional<quint32> word()
    {
        // With fewer than four bytes left, word returns nullopt and the position does not move.
        if (remaining() < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_bytes.data() + m_position);
        m_position += 4;
        return value;
    }

    // A length word and the UTF-8 text it announces.
    std::optional<QString> text()
    {
        const std::optional<quint32> length = word();
        // The comparison is done in 64 bits so a huge length cannot wrap. For example, with 10
        // bytes left, a length of 11 fails before anything is sliced.
        if (!length || *length > quint64(remaining()))
            return std::nullopt;
        const QByteArrayView utf8 = m_bytes.sliced(m_position, qsizetype(*length));
        m_position += qsizetype(*length);
        // Keep a leading U+FEFF as a character, and reject malformed UTF-8.
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = decoder.decode(utf8);
        // Malformed UTF-8 sets the decoder's error flag, so the whole text is refused rather than
        // kept with replacement characters.
        if (decoder.hasError())
            return std::nullopt;
        return decoded;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};

} // namespace

QByteArray encode(const NamedFieldSet &set)
{
    QByteArray payload;
    // The count comes first, and each key is followed by its own value. A key whose read gives
    // nothing is written with an empty value.
    appendWord(payload, quint32(set.size()));
    for (const QString &key : set.keys()) {
        const QByteArray keyBytes = key.toUtf8();
        const QByteArray valueBytes = set.read(key).value_or(QString()).toUtf8();
        // Each length must fit its 32-bit word. An oversized text returns an empty array, which
        // callers take to mean the set is too large.
        if (quint64(keyBytes.size()) > kMaximumPayloadLength
            || quint64(valueBytes.size()) > kMaximumPayloadLength)
            return {};
        appendWord(payload, quint32(keyBytes.size()));
        payload.append(keyBytes);
        appendWord(payload, quint32(valueBytes.size()));
        payload.append(valueBytes);
    }
    if (quint64(payload.size()) > kMaximumPayloadLength)
        return {};

    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic, sizeof kMagic);
    appendWord(out, kVersion);
    appendWord(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

std::optional<quint32> readHeader(QByteArrayView header, QString *error)
{
    if (header.size() < kHeaderSize) {
        setError(error, header.isEmpty() ? "The file is empty." : "The file is too short.");
        return std::nullopt;
    }
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        setError(error, "The file is not a field file.");
        return std::nullopt;
    }
    // Only version 1 is accepted. The length at offset 8 is returned unchecked, for the caller to
    // compare with the bytes it actually has.
    if (qFromBigEndian<quint32>(header.data() + 4) != kVersion) {
        setError(error, "The field file has an unknown version.");
        return std::nullopt;
    }
    return qFromBigEndian<quint32>(header.data() + 8);
}

std::optional<NamedFieldSet> decodePayload(QByteArrayView payload, QString *error)
{
    PayloadReader reader(payload);
    // For example, a count of 3 needs at least 24 bytes after the count word, or the payload is
    // refused at once.
    const std::optional<quint32> count = reader.word();
    // Every pair needs at least its two length words, so a count that the
    // payload cannot hold is forged; nothing is sized from it either way.
    if (!count || quint64(*count) * kMinimumPairSize > quint64(reader.remaining())) {
        setError(error, "The field file is damaged.");
        return std::nullopt;
    }
    NamedFieldSet set;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<QString> key = reader.text();
        const std::optional<QString> value = key ? reader.text() : std::nullopt;
        // A duplicate key is refused rather than allowed to overwrite the first one, so each key
        // in the file stands for one value.
        if (!value || set.contains(*key)) {
            setError(error, "The field file is damaged.");
            return std::nullopt;
        }
        set.write(*key, *value);
    }
    // Bytes left after the last pair mean the count and the payload length disagree.
    if (reader.remaining() != 0) {
        setError(error, "The field file is damaged.");
        return std::nullopt;
    }
    return set;
}

std::optional<NamedFieldSet> decode(QByteArrayView bytes, QString *error)
{
    const std::optional<quint32> length = readHeader(bytes, error);
    if (!length)
        return std::nullopt;
    // readHeader has already confirmed at least kHeaderSize bytes, so the subtraction cannot go
    // negative. Bytes past 12 + L are ignored.
    if (quint64(*length) > quint64(bytes.size() - kHeaderSize)) {
        setError(error, "The field file is cut short.");
        return std::nullopt;
    }
    return decodePayload(bytes.sliced(kHeaderSize, qsizetype(*length)), error);
}

} // namespace quillane::FieldFileFormat
