#pragma once

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <array>
#include <cstddef>

namespace quillane {

// Overwrites a buffer that held a secret, then empties it. Storage still shared
// with another copy is only released: it is that copy's to wipe, and writing
// through a detached copy would wipe nothing.
inline void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

inline void wipe(QString &text)
{
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}

template <std::size_t N> inline void wipe(std::array<unsigned char, N> &bytes)
{
    sodium_memzero(bytes.data(), N);
}

// A copy that shares no storage with its source, so it can be wiped alone.
inline QByteArray unsharedCopy(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

inline QString unsharedCopy(const QString &text)
{
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

} // namespace quillane
