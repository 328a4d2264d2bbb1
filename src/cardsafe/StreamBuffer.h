#pragma once

#include <QtGlobal>

#include <sodium.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace quillane {

// A buffer for a batch of chunks, left uninitialised: a fresh page costs a
// fault, which on some virtual machines is dear, so only the bytes used are
// ever touched, and only those are wiped at the end.
class StreamBuffer {
public:
    explicit StreamBuffer(qint64 size)
        : m_bytes(new unsigned char[std::size_t(size)])
        , m_size(size)
    {
    }
    ~StreamBuffer() { sodium_memzero(m_bytes.get(), std::size_t(m_used)); }
    StreamBuffer(const StreamBuffer &) = delete;
    StreamBuffer &operator=(const StreamBuffer &) = delete;

    unsigned char *data() { return m_bytes.get(); }
    const unsigned char *data() const { return m_bytes.get(); }
    qint64 size() const { return m_size; }
    // Marks the first bytes as holding data, to be wiped at the end.
    void used(qint64 bytes) { m_used = std::max(m_used, bytes); }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    qint64 m_size;
    qint64 m_used = 0;
};

} // namespace quillane
