#pragma once

#include "booklet/BookletPage.h"
#include "booklet/CalibrationOffset.h"

#include <QMetaType>

#include <memory>

Q_DECLARE_METATYPE(quillane::BookletVariant)

namespace quillane::test {

// A shown booklet window of the variant, on a 1600 x 1200 screen.
std::unique_ptr<BookletPage> makeBookletPage(BookletVariant variant);
// The two booklet windows, `first` of the variant given, sharing one
// calibration offset as the application's windows do.
struct SharingBookletPages {
    std::unique_ptr<CalibrationOffset> offset; // outlives the windows
    std::unique_ptr<BookletPage> first;
    std::unique_ptr<BookletPage> second;
};
SharingBookletPages makeSharingBookletPages(BookletVariant first);
// Waits until the pending layout or restore pass has run.
bool waitForPasses(BookletPage *page);
// The "variant" column with one row per booklet window.
void addVariantRows();

} // namespace quillane::test
