#include "statements/StatementText.h"

#include <QStringDecoder>

#include <cstring>

namespace quillane {

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString windows1252Text(const QByteArray &bytes)
{
    // 0x80..0x9F, where Windows-1252 differs from Latin-1; 0 marks bytes it leaves undefined.
    static const char16_t high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t mapped = b >= 0x80 && b <= 0x9F ? high[b - 0x80] : 0;
        text += QChar(mapped ? mapped : char16_t(b));
    }
    return text;
}

QString bankText(const QByteArray &bytes)
{
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : windows1252Text(bytes);
}

QByteArray boundedField(const char *field, std::size_t size)
{
    const std::size_t length = strnlen(field, size);
    if (length < size)
        return QByteArray(field, qsizetype(length)); // ended by its NUL: nothing was cut
    std::size_t end = length;
    // Step back over continuation bytes to the start of the last character.
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(field[start - 1]) & 0xC0) == 0x80 && end - start < 3)
        --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(field[start - 1]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > 1 && end - (start - 1) < need)
            end = start - 1;
    }
    const QByteArray whole(field, qsizetype(length));
    const QByteArray cut(field, qsizetype(end));
    // Only a cut UTF-8 character is dropped, never a Windows-1252 letter.
    return end < length && !isValidUtf8(whole) && isValidUtf8(cut) ? cut : whole;
}

QByteArray withoutByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

} // namespace quillane
