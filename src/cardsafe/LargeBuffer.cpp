#include "cardsafe/LargeBuffer.h"

#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quillane {
namespace {
constexpr qsizetype kHugePage = 2 * 1024 * 1024;
constexpr qsizetype kWorthIt = 4 * kHugePage;
} // namespace

QByteArray largeBuffer(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= kWorthIt) {
        // Only whole huge pages inside the buffer; the advice is a hint, and
        // a kernel without huge pages just declines it.
        const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
        const std::uintptr_t first = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
        const std::uintptr_t last = (start + std::uintptr_t(size)) & ~std::uintptr_t(kHugePage - 1);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    return bytes;
}

QByteArray largeCopy(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray copy = largeBuffer(bytes.size());
    std::memcpy(copy.data(), bytes.data(), std::size_t(bytes.size()));
    return copy;
}

} // namespace quillane
