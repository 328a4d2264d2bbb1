#pragma once

#include "fieldfile/NamedFieldSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quillane {

// The byte layout of a named-field file, in one place. All integers are
// unsigned 32-bit, big-endian; all texts are UTF-8.
//
//   offset  size  content
//   0       4     magic "QNFS"
//   4       4     version (1)
//   8       4     payload length L (bytes that follow the header)
//   12      L     payload:
//                   pair count N
//                   N times: key length, key bytes, value length, value bytes
//   12 + L  ...   ignored (whatever an earlier, longer file left there)
//
// The reader trusts no length: each one is checked against the bytes it
// actually has before anything is read or allocated from it, and the pairs
// must fill the payload exactly.
namespace FieldFileFormat {

inline constexpr char kMagic[4] = { 'Q', 'N', 'F', 'S' };
inline constexpr quint32 kVersion = 1;
inline constexpr qsizetype kHeaderSize = 12;
// A pair is at least its two length words.
inline constexpr qsizetype kMinimumPairSize = 8;
inline constexpr quint64 kMaximumPayloadLength = 0xFFFFFFFFu;

// Header and payload of a set; empty when the set is too large for the
// 32-bit lengths (it never is in this application).
QByteArray encode(const NamedFieldSet &set);

// The payload length that a header announces, or nullopt (with a reason) when
// the bytes are not the header of a named-field file. Needs kHeaderSize bytes.
std::optional<quint32> readHeader(QByteArrayView header, QString *error = nullptr);

// The set a payload describes, or nullopt (with a reason) when the bytes are
// not exactly a serialized set.
std::optional<NamedFieldSet> decodePayload(QByteArrayView payload, QString *error = nullptr);

// Header, payload and anything after it: the set, or nullopt.
std::optional<NamedFieldSet> decode(QByteArrayView bytes, QString *error = nullptr);

} // namespace FieldFileFormat
} // namespace quillane
