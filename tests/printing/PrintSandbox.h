#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace quillane::test {

// A word of a PDF page as pdftotext places it, in points from the page's
// top-left corner.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// The CUPS sandbox of the test machine (scripts/print-sandbox): three PDF
// queues in a known order, the second the default, the third with 0.25 inch
// hardware margins. Every print job of a test carries a title of its own, so
// tests find their PDFs even while others print.
namespace PrintSandbox {

inline const QStringList kQueues
    = { QStringLiteral("SandboxPDF_A"), QStringLiteral("SandboxPDF_B"), QStringLiteral("SandboxPDF_M") };
inline const QString kDefaultQueue = QStringLiteral("SandboxPDF_B");
inline const QString kMarginQueue = QStringLiteral("SandboxPDF_M");
double marginQueuePoints(); // hardware margin of the margin queue, 18 unless configured

// Why the sandbox cannot be used (queues missing, default differs, no output
// folder); empty when it is ready. Clears PRINTER and LPDEST first.
QString notReadyReason();
// A title no other job carries: letters, digits and underscores only.
QString uniqueTitle(const QString &stem);
QString outputDir(const QString &queue);

// Finished PDFs of `queue` whose names hold `title`, oldest first, once there
// are `count` of them; fewer after the timeout.
QStringList waitForPdfs(const QString &queue, const QString &title, int count, int timeoutMs = 60000);
// Finished or unfinished PDFs of any sandbox queue whose names hold `title`.
QStringList pdfsWithTitle(const QString &title);

int pageCount(const QString &pdf);
QSizeF pageSizePoints(const QString &pdf);
QString text(const QString &pdf);
QList<PdfWord> words(const QString &pdf);
// Words of page 1 that lie wholly inside `points`.
QList<PdfWord> wordsIn(const QString &pdf, const QRectF &points);
int imageCount(const QString &pdf);
int embeddedFontCount(const QString &pdf);
// Page 1 rasterised in grey at `dpi`, only the given rectangle (in pixels).
QImage renderRegion(const QString &pdf, int dpi, const QRect &pixels);

// Checks that the control at `twips` in `window`, and the text inside it,
// stand on page 1 of `pdf` where the window draws them, within 0.01 inch;
// the page's printable area starts `originPoints` from its top-left corner.
// Both are compared at 600 dpi with the window drawn at that scale, and the
// control's frame with its place in twips. Empty when they agree, else what
// differs.
QString misplacement(const QString &pdf, QWidget *window, const QRect &twips, double originPoints);
// Whether page 1 shows nothing darker than light grey over `twips`.
bool blankAt(const QString &pdf, const QRect &twips, double originPoints);
// Words of page 1 centred inside `twips` (word boxes follow the font's
// box, which may be taller than the control).
QList<PdfWord> wordsAt(const QString &pdf, const QRect &twips, double originPoints);

} // namespace PrintSandbox

// Bounding box of the pixels darker than `threshold` (grey 0..255) inside
// `region`; null when there are none.
QRect darkBox(const QImage &image, const QRect &region, int threshold = 128);

} // namespace quillane::test

// Printing tests run for real wherever the sandbox is up; a normal user
// without it skips them, CI (CI set) fails instead of skipping.
#define QUILLANE_REQUIRE_PRINT_SANDBOX()                                                                     \
    do {                                                                                                     \
        const QString reason = quillane::test::PrintSandbox::notReadyReason();                               \
        if (!reason.isEmpty()) {                                                                             \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                QFAIL(qPrintable("CUPS sandbox not ready: " + reason));                                      \
            QSKIP(qPrintable("CUPS sandbox not ready (scripts/print-sandbox start): " + reason));            \
        }                                                                                                    \
    } while (false)
