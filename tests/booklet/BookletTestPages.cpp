/*
 * Builds the booklet windows the tests drive and gives helpers for waiting on their timers and for
 * adding variant data rows. makeBookletPage picks the window class from the variant, fixes the
 * screen size it lays out against, and shows it at the origin. makeSharingBookletPages builds one
 * window of each variant, both bound to a single CalibrationOffset.
 */
#include "BookletTestPages.h"

#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"

#include <QTimer>
#include <QtTest>

namespace quillane::test {

std::unique_ptr<BookletPage> makeBookletPage(BookletVariant variant)
{
    std::unique_ptr<BookletPage> page;
    if (variant == BookletVariant::Shaded)
        page = std::make_unique<frmCheck>();
    else
        page = std::make_unique<frmCheck5>();
    page->setScreenSizeSource([] { return QSize(1600, 1200); });
    page->move(0, 0);
    page->show();
    return page;
}

SharingBookletPages makeSharingBookletPages(BookletVariant first)
{
    SharingBookletPages pages;
    // The offset is declared before the windows in SharingBookletPages, so it is destroyed after
    // them.
    pages.offset = std::make_unique<CalibrationOffset>();
    pages.first = makeBookletPage(first);
    // The second window is always the variant the first is not, so a pair holds one shaded and one
    // unshaded window.
    pages.second
        = makeBookletPage(first == BookletVariant::Shaded ? BookletVariant::Unshaded : BookletVariant::Shaded);
    pages.first->shareCalibration(pages.offset.get());
    pages.second->shareCalibration(pages.offset.get());
    return pages;
}

bool waitForPasses(BookletPage *page)
{
    // Polls for up to 2000 ms while events are processed. Returns false on timeout, so callers
    // wrap it in QVERIFY.
    return QTest::qWaitFor([page] { return !page->Timer1->isActive() && !page->Timer3->isActive(); }, 2000);
}

void addVariantRows()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::newRow("shaded") << BookletVariant::Shaded;
    QTest::newRow("unshaded") << BookletVariant::Unshaded;
}

} // namespace quillane::test
