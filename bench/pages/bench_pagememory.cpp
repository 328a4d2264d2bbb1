// What reading one page file costs in memory, against the file's size: the
// largest page the register writes, read as export and the history read it,
// beside reading the same bytes whole (the least any reader needs), and a
// file far past the bound, which is refused without being read.
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "fieldfile/RegisterGrid.h"
#include "pages/FolderPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <malloc.h>

using namespace quillane;

// Every heap allocation counted, so the peak of one step can be read.
// Sanitizers bring their own allocator; there nothing is counted.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLANE_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLANE_COUNTS_ALLOCATIONS 0
#else
#define QUILLANE_COUNTS_ALLOCATIONS 1
#endif
#else
#define QUILLANE_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<long long> g_current {0};
std::atomic<long long> g_peak {0};

// Adds the change to the running total and raises the peak only if the new total exceeds it; a
// failed compare_exchange_weak reloads the peak, so the loop ends as soon as the stored peak is at
// least the new total.
void counted(long long change)
{
    const long long now = g_current.fetch_add(change) + change;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

#if QUILLANE_COUNTS_ALLOCATIONS
extern "C" {
// glibc's own allocator entry points, so the replacements below can forward to the real allocator
// instead of calling themselves.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);

// Counts the block's usable size rather than the requested size, so that free later subtracts
// exactly what was added.
void *malloc(size_t size)
{
    void *pointer = __libc_malloc(size);
    if (pointer)
        counted((long long)malloc_usable_size(pointer));
    return pointer;
}

void *calloc(size_t count, size_t size)
{
    void *pointer = __libc_calloc(count, size);
    if (pointer)
        counted((long long)malloc_usable_size(pointer));
    return pointer;
}

void *realloc(void *old, size_t size)
{
    // Counts only the difference in usable size: growing a 24-byte block to 40 adds 16. A null
    // result with size 0 means the old block was released; a null result otherwise leaves the old
    // block in place and changes nothing.
    const long long before = old ? (long long)malloc_usable_size(old) : 0;
    void *pointer = __libc_realloc(old, size);
    if (pointer)
        counted((long long)malloc_usable_size(pointer) - before);
    else if (size == 0)
        counted(-before);
    return pointer;
}

void *memalign(size_t alignment, size_t size)
{
    void *pointer = __libc_memalign(alignment, size);
    if (pointer)
        counted((long long)malloc_usable_size(pointer));
    return pointer;
}

// Forwards to the counting memalign so the block is counted exactly once.
void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result ? 0 : 12; // ENOMEM
}

void free(void *pointer)
{
    // A null pointer counts nothing.
    if (pointer)
        counted(-(long long)malloc_usable_size(pointer));
    __libc_free(pointer);
}
}
#endif

namespace {

// The most the heap held above where it stood, while work ran.
long long peakOf(const std::function<void()> &work)
{
    // Resets the peak to the current total so an earlier peak cannot leak into this step; with a
    // base of 5000 and a peak of 9000 the result is 4000.
    const long long base = g_current.load();
    g_peak = base;
    work();
    return g_peak.load() - base;
}

// Fills each of fields 1 to kFieldCount to its maximum length and saves the set. Returns an empty
// string on success and a message otherwise, which the caller checks with isEmpty.
QString writeFullPage(const QString &path, QChar filler)
{
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), QString(RegisterFieldLimits::maximumLength(field), filler));
    if (!NamedFieldFile::save(set, path).ok())
        return QStringLiteral("cannot write %1").arg(path);
    return {};
}

void report(const char *what, long long peak, qint64 fileSize)
{
    // The factor is the peak over the file size, so 30000 bytes of peak for a 10000-byte file
    // prints 3.00.
    std::printf("  %-58s peak %9lld bytes = %5.2f x the file\n", what, peak, double(peak) / double(fileSize));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without the replacement allocator the peaks would all read zero, so the program exits with
    // success instead of printing them.
    if (!QUILLANE_COUNTS_ALLOCATIONS) {
        std::printf("bench_pagememory: allocations are not counted under a sanitizer\n");
        return 0;
    }
    QTemporaryDir dir;
    const PageReader::Options options;
    std::printf("Reading one page file: heap peak against the file's size (bound %lld bytes)\n",
                (long long)RegisterFieldLimits::largestPageFileSize());

    struct Variant {
        const char *name;
        QChar filler;
    };
    // The euro sign takes three bytes in UTF-8 and the digit takes one, so the same field lengths
    // give the largest and the smallest full file.
    const Variant variants[] = {
        {"every field full, 3-byte characters (the largest page)", QChar(0x20AC)},
        {"every field full, 1-byte characters", QChar('7')},
    };
    double worst = 0;
    for (const Variant &variant : variants) {
        // Both variants use the same path, so the second write replaces the first file.
        const QString path = dir.filePath(QStringLiteral("Full.cbk"));
        const QString error = writeFullPage(path, variant.filler);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const qint64 size = QFile(path).size();
        std::printf("%s: %lld bytes\n", variant.name, (long long)size);
        // Warm up once: first use of the locale and the codecs allocates for good.
        FolderPages::readPage(path, options);

        // The page is held inside the lambda, so everything it allocates is still live while the
        // peak is taken.
        const long long page = peakOf([&] {
            const FolderPage read = FolderPages::readPage(path, options);
            if (!read.isPage)
                std::fprintf(stderr, "not read: %s\n", qPrintable(read.problems.value(0).message));
        });
        const long long texts = peakOf([&] { PageReader::loadTexts(path); });
        // The buffer returned by readAll is dropped at once but has already raised the peak.
        const long long whole = peakOf([&] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        });
        report("the page read as the history reads it (FolderPages)", page, size);
        report("its 225 texts alone (PageReader::loadTexts)", texts, size);
        report("peer: the same bytes read whole (QFile::readAll)", whole, size);
        // Only the FolderPages factor counts toward the worst factor.
        worst = qMax(worst, double(page) / double(size));
    }

    const QString huge = dir.filePath(QStringLiteral("Huge.cbk"));
    {
        QFile file(huge);
        // Writes a 12-byte header and then extends the file to 256 MiB (268435456 bytes) with
        // resize.
        if (!file.open(QIODevice::WriteOnly) || file.write("QNFS\0\0\0\x01\xff\xff\xff\x00", 12) != 12
            || !file.resize(qint64(256) << 20)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(huge));
            return 1;
        }
    }
    // This peak is what the refusal itself costs.
    const long long refused = peakOf([&] { FolderPages::readPage(huge, options); });
    std::printf("a 256 MiB file named as a page: refused before reading, peak %lld bytes\n", refused);
    std::printf("worst factor: %.2f x the page file's size\n", worst);
    return 0;
}
