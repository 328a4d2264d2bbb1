/*
 * Keeps the values in a map under exact keys and leaves the byte form to FieldFileFormat, so the
 * set itself holds no file layout.
 */
#include "fieldfile/NamedFieldSet.h"

#include "fieldfile/FieldFileFormat.h"

namespace quillane {

QString NamedFieldSet::nameKey(int number)
{
    // nameKey(7) is "Name7", the same form RegisterGrid::keyName builds for page files.
    return QStringLiteral("Name%1").arg(number);
}

void NamedFieldSet::write(const QString &key, const QString &text)
{
    // QMap::insert overwrites, so writing a key twice keeps only the last text.
    m_values.insert(key, text);
}

std::optional<QString> NamedFieldSet::read(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QStringList> NamedFieldSet::readEach(const QStringList &keys) const
{
    QStringList values;
    values.reserve(keys.size());
    // The first missing key ends the loop, so a partial list is never returned.
    for (const QString &key : keys) {
        std::optional<QString> value = read(key);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return values;
}

QByteArray NamedFieldSet::toBytes() const
{
    return FieldFileFormat::encode(*this);
}

std::optional<NamedFieldSet> NamedFieldSet::fromBytes(QByteArrayView bytes)
{
    return FieldFileFormat::decode(bytes);
}

} // namespace quillane
