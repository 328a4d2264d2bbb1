#include "PrintSandbox.h"
#include "TestPage.h"
#include "support/TestEnvironment.h"

#include "common/Twips.h"
#include "printing/WindowPrinter.h"

#include <QPainter>

using namespace quillane;
using namespace quillane::test;

namespace {

constexpr int kDpi = 600;
constexpr double kTolerancePixels = 0.01 * kDpi; // 0.01 inch

// A rectangle in twips as pixels at kDpi, shifted by the printable area's
// origin (in points).
QRect atDpi(const QRect &twips, double originPoints)
{
    const double origin = originPoints / 72.0 * kDpi;
    const double scale = double(kDpi) / 1440.0;
    return QRectF(
        origin + twips.x() * scale, origin + twips.y() * scale, twips.width() * scale, twips.height() * scale)
        .toAlignedRect();
}

// The window as the screen draws it, scaled to kDpi.
QImage screenImageAtDpi(QWidget *window)
{
    const qreal ratio = qreal(kDpi) / 96.0;
    QImage image((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.setDevicePixelRatio(1);
    return image;
}

void compareBoxes(const QRect &printed, const QRect &screen)
{
    QVERIFY(!screen.isNull());
    QVERIFY(!printed.isNull());
    const QString detail = QStringLiteral("printed %1,%2 %3x%4 screen %5,%6 %7x%8")
                               .arg(printed.x())
                               .arg(printed.y())
                               .arg(printed.width())
                               .arg(printed.height())
                               .arg(screen.x())
                               .arg(screen.y())
                               .arg(screen.width())
                               .arg(screen.height());
    QVERIFY2(qAbs(printed.left() - screen.left()) <= kTolerancePixels, qPrintable(detail));
    QVERIFY2(qAbs(printed.top() - screen.top()) <= kTolerancePixels, qPrintable(detail));
    QVERIFY2(qAbs(printed.right() - screen.right()) <= kTolerancePixels, qPrintable(detail));
    QVERIFY2(qAbs(printed.bottom() - screen.bottom()) <= kTolerancePixels, qPrintable(detail));
}

} // namespace

class tst_WindowPrinter : public QObject {
    Q_OBJECT

private slots:
    void fieldAndTextLandAtTwipPositions_data();
    void fieldAndTextLandAtTwipPositions();
    void unknownQueueIsAnError();
};

void tst_WindowPrinter::fieldAndTextLandAtTwipPositions_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<double>("originPoints");
    QTest::newRow("no hardware margins") << PrintSandbox::kDefaultQueue << 0.0;
    QTest::newRow("quarter-inch margins") << PrintSandbox::kMarginQueue << PrintSandbox::marginQueuePoints();
}

void tst_WindowPrinter::fieldAndTextLandAtTwipPositions()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    QFETCH(QString, queue);
    QFETCH(double, originPoints);
    TestPage page(QStringLiteral("page"));
    page.help->hide();
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("placement"));

    const PrintResult result = printWindow(&page, { queue, 1, title });
    QVERIFY2(result.ok, qPrintable(result.error));
    const QStringList pdfs = PrintSandbox::waitForPdfs(queue, title, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();
    QCOMPARE(PrintSandbox::pageCount(pdf), 1);
    QCOMPARE(PrintSandbox::pageSizePoints(pdf), QSizeF(612, 792)); // the queue's Letter, not A4

    // Text stays text in an embedded font, and nothing became a picture. The
    // sandbox's default renderer re-encodes fonts, so words are found by place.
    QCOMPARE(PrintSandbox::imageCount(pdf), 0);
    QVERIFY(PrintSandbox::embeddedFontCount(pdf) >= 1);

    // The field's frame and its text, against the window drawn at the same scale.
    const QRect fieldTwips(1440, 1440, 1080, 285);
    const QRect around = atDpi(fieldTwips.adjusted(-144, -144, 144, 144), 0);
    const QImage screen = screenImageAtDpi(&page);
    const QRect printedArea = around.translated(atDpi({}, originPoints).topLeft());
    const QImage printed = PrintSandbox::renderRegion(pdf, kDpi, printedArea);
    QCOMPARE(printed.size(), around.size());

    const QRect frameOnScreen = darkBox(screen, around, 240);
    const QRect frameOnPaper = darkBox(printed, printed.rect(), 240).translated(around.topLeft());
    compareBoxes(frameOnPaper, frameOnScreen);
    QVERIFY(qAbs(frameOnScreen.left() - atDpi(fieldTwips, 0).left()) <= 1);
    QVERIFY(qAbs(frameOnScreen.top() - atDpi(fieldTwips, 0).top()) <= 1);

    const QRect inside = atDpi(fieldTwips.adjusted(45, 45, -45, -45), 0);
    const QRect textOnScreen = darkBox(screen, inside);
    const QRect textOnPaper
        = darkBox(printed, inside.translated(-around.topLeft())).translated(around.topLeft());
    compareBoxes(textOnPaper, textOnScreen);

    // The field's text is a word of the text layer, inside the field.
    const QRectF fieldPoints(originPoints + 72.0, originPoints + 72.0, 1080 / 20.0, 285 / 20.0);
    const QList<PdfWord> inField = PrintSandbox::wordsIn(pdf, fieldPoints.adjusted(-0.72, -0.72, 0.72, 0.72));
    QCOMPARE(inField.size(), 1);
    QCOMPARE(inField.first().text.size(), 5);

    // The hidden label left its place blank; the shown button did not.
    const QRect helpPlace = atDpi({ 9765, 1290, 2640, 600 }, originPoints);
    QVERIFY(darkBox(PrintSandbox::renderRegion(pdf, kDpi, helpPlace), QRect(QPoint(), helpPlace.size()), 240)
                .isNull());
    const QRect buttonPlace = atDpi({ 8085, 1275, 1500, 735 }, originPoints);
    QVERIFY(!darkBox(PrintSandbox::renderRegion(pdf, kDpi, buttonPlace), QRect(QPoint(), buttonPlace.size()))
                 .isNull());
    const double toPoints = 72.0 / kDpi;
    const QRectF helpPoints(helpPlace.x() * toPoints, helpPlace.y() * toPoints, helpPlace.width() * toPoints,
        helpPlace.height() * toPoints);
    QCOMPARE(PrintSandbox::wordsIn(pdf, helpPoints).size(), 0);
}

void tst_WindowPrinter::unknownQueueIsAnError()
{
    TestPage page(QStringLiteral("page"));
    const PrintResult result
        = printWindow(&page, { QStringLiteral("NoSuchQueue_x"), 1, QStringLiteral("t") });
    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(QStringLiteral("NoSuchQueue_x")));
}

QUILLANE_TEST_MAIN(tst_WindowPrinter)
#include "tst_windowprinter.moc"
