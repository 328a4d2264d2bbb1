#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillane {

// A set of text values under keys, saved and loaded in one piece. Values are
// kept character for character (line breaks, leading blanks); an empty value
// is a present key. Keys match exactly, case included.
class NamedFieldSet {
public:
    // "Name7": the form of every key the application writes.
    static QString nameKey(int number);

    // Replaces any value the key already has.
    void write(const QString &key, const QString &text);
    // nullopt when the set holds no such key.
    std::optional<QString> read(const QString &key) const;
    // The values of all the keys, in their order; nullopt as soon as one is
    // missing, so a caller changes nothing unless it has every value.
    std::optional<QStringList> readEach(const QStringList &keys) const;

    bool contains(const QString &key) const { return m_values.contains(key); }
    int size() const { return int(m_values.size()); }
    QStringList keys() const { return m_values.keys(); }

    // The serialized form (header included); see FieldFileFormat.
    QByteArray toBytes() const;
    // A new set made from a serialized form; nullopt if the bytes are not one.
    static std::optional<NamedFieldSet> fromBytes(QByteArrayView bytes);

    bool operator==(const NamedFieldSet &other) const { return m_values == other.m_values; }
    bool operator!=(const NamedFieldSet &other) const { return !(*this == other); }

private:
    QMap<QString, QString> m_values;
};

} // namespace quillane
