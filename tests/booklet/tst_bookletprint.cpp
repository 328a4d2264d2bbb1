/*
 * Drives the booklet windows' print paths end to end and checks what reaches paper. Each test
 * builds a page, attaches a PrintClient for it to a PrinterSelection dialog, and sets a unique job
 * title. It then triggers a test print or a print and clicks the dialog's cmdPrint button. The
 * sandbox's PDF for that title is read back by rendering regions at kDpi or by asking for words,
 * blank areas or images in twips. The dialog and client must exist before printing is triggered,
 * and the title must be set before Print is clicked, or the PDF cannot be matched to its job.
 */
#include "BookletTestPages.h"
#include "PrintSandbox.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/ShapeControl.h"
#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "booklet/frmCheckCover.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// Resolution for every render; one pixel is 1440 / 600 = 2.4 twips, so the 14.4-twip tolerance
// below is 6 pixels.
constexpr int kDpi = 600;
constexpr double kToleranceTwips = 14.4; // 0.01 inch

// Looks the button up by object name; a missing one ends the whole run with qFatal rather than
// failing a single test.
QPushButton *dialogButton(PrinterSelection &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
    if (!button)
        qFatal("no %s", name);
    return button;
}

// Truncates toward zero: 3750 twips gives 1562.5, so 1562 pixels.
int toPixels(double twips)
{
    return int(twips * kDpi / 1440.0);
}

// The y (twips) of the horizontal line crossing most of the given x range
// near `aroundTwips`, as the page's printable area (origin 0) carries it.
std::optional<double> horizontalLineAt(const QString &pdf, int aroundTwips, int leftTwips, int rightTwips)
{
    // Spans 300 twips above to 300 below the expected line; for 3750 across 3000..9000 that is the
    // pixel rect (1250, 1437, 2500, 250).
    const QRect region(
        toPixels(leftTwips), toPixels(aroundTwips - 300), toPixels(rightTwips - leftTwips), toPixels(600));
    const QImage image = PrintSandbox::renderRegion(pdf, kDpi, region);
    // A render that comes back at another size counts as no line found.
    if (image.size() != region.size())
        return std::nullopt;
    double sum = 0;
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int darkPixels = 0;
        for (int x = 0; x < image.width(); ++x)
            darkPixels += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        // A row counts as line only when more than 90% of it is dark; a 2500-pixel-wide region
        // needs over 2250 dark pixels, which text rows do not reach.
        if (darkPixels > image.width() * 9 / 10) {
            sum += y;
            ++rows;
        }
    }
    if (rows == 0)
        return std::nullopt;
    // Averages the line's rows, adds 0.5 to take the pixel centre and converts back to twips: a
    // mean row of 125 in the rect above gives (1437 + 125 + 0.5) * 2.4 = 3750.
    return (region.y() + sum / rows + 0.5) * 1440.0 / kDpi;
}

// Moves a window's slider as the user does, by keys, from where it stands.
void moveSliderByKeys(BookletPage *page, int keyUps)
{
    // Focus comes first so the key clicks reach the slider; a negative count presses Down, and
    // zero only gives focus.
    page->Slider1->setFocus();
    for (int i = 0; i < qAbs(keyUps); ++i)
        QTest::keyClick(page->Slider1, keyUps > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// A test print of the window through the sandbox's default queue; the PDF.
QString testPrintToPdf(BookletPage *page)
{
    // Dialog and client are set up before testPrint because the test print shows this dialog,
    // whose cmdPrint is then clicked.
    PrinterSelection dialog(PrinterSelection::PrinterSelection4);
    PrintClient *client = PrintClient::attach(page, page->Command1);
    dialog.addClient(client);
    // The unique title lets waitForPdfs pick out only this job's PDF from the shared default
    // queue.
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("booklettest"));
    client->setJobTitle(title);
    page->testPrint();
    QTest::mouseClick(dialogButton(dialog, "cmdPrint"), Qt::LeftButton);
    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, 1);
    // Empty unless exactly one PDF arrived; callers fail on an empty string.
    return pdfs.size() == 1 ? pdfs.first() : QString();
}

// The grid's "Description of Transaction" header cell on the page.
QRect descriptionHeader(int pageTop)
{
    // For pageTop 3750 this is the twip rect (3345, 3765, 2700, 690).
    return QRect(1950 + 15 + 92 * 15, pageTop + 15, 180 * 15, 46 * 15);
}

} // namespace

class TestBookletPrint : public QObject {
    Q_OBJECT
private slots:
    void init() { QUILLANE_REQUIRE_PRINT_SANDBOX(); }
    void printLayoutsAndScreenBack_data();
    void printLayoutsAndScreenBack();
    void testPrintPlacesTopCutLine_data();
    void testPrintPlacesTopCutLine();
    void calibrationMovedInOneWindowPrintsFromTheOther_data();
    void calibrationMovedInOneWindowPrintsFromTheOther();
    void printCarriesGridAsVectors_data();
    void printCarriesGridAsVectors();
    void coverPrintsOutlineWithoutTitle();
};

void TestBookletPrint::printLayoutsAndScreenBack_data()
{
    addVariantRows();
}

// Checks the two layouts and the way back: the test print hides the screen-only widgets, disables
// Command1 and widens Line1 and Line4 to 2. Print on the open dialog narrows lines to 1, shows
// Picture1 and hides Text4 and the inch labels. Cancel restores the screen layout.
void TestBookletPrint::printLayoutsAndScreenBack()
{
    QFETCH(BookletVariant, variant);
    auto page = makeBookletPage(variant);
    PrinterSelection dialog(PrinterSelection::PrinterSelection4);
    dialog.addClient(PrintClient::attach(page.get(), page->Command1));
    const QList<QWidget *> screenTexts { page->Text2, page->Text100, page->directions[0], page->directions[5],
        page->exampleCaptions[0], page->guideLines[0], page->examplePictures[0], page->exampleFrames[0] };

    page->mnutestPrint->trigger();
    QVERIFY(dialog.isVisible());
    QVERIFY(!page->Command1->isEnabled());
    for (QWidget *w : screenTexts)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(page->Picture1->isHidden());
    QVERIFY(!page->Text4->isHidden());
    QVERIFY(!page->inchLabels[0]->isHidden());
    QVERIFY(!page->Text3->isHidden());
    QCOMPARE(page->Line1->borderWidth(), 2);
    QCOMPARE(page->Line4->borderWidth(), 2);

    // Print is chosen while the test-print dialog is still open, so this checks a switch from one
    // paper layout to the other.
    page->mnuPrint->trigger();
    QVERIFY(!page->Picture1->isHidden());
    QCOMPARE(page->Line1->borderWidth(), 1);
    QCOMPARE(page->Line3->borderWidth(), 1);
    QVERIFY(page->Text4->isHidden());
    for (QLabel *label : page->inchLabels)
        QVERIFY(label->isHidden());
    QVERIFY(!page->Text3->isHidden()); // Print does not hide the marker again
    QVERIFY(!page->Slider1->isHidden());
    QVERIFY(!page->Text1->isHidden());

    // the dialog closes: everything hidden for paper is back on screen
    QTest::mouseClick(dialogButton(dialog, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(page->Command1->isEnabled());
    for (QWidget *w : screenTexts)
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(!page->Text4->isHidden());
    QVERIFY(!page->Picture1->isHidden());
    for (QLabel *label : page->inchLabels)
        QVERIFY(!label->isHidden());
}

// Each variant gets three rows pairing a slider move from the centre with the top cut line
// expected on paper, in twips.
void TestBookletPrint::testPrintPlacesTopCutLine_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<int>("keyUps"); // from the centre
    QTest::addColumn<int>("pageTop");
    for (const auto &[variant, name] : { std::pair { BookletVariant::Shaded, "shaded" },
             std::pair { BookletVariant::Unshaded, "unshaded" } }) {
        QTest::addRow("%s +10", name) << variant << 10 << 3255;
        QTest::addRow("%s 0", name) << variant << 0 << 3750;
        QTest::addRow("%s -10", name) << variant << -10 << 4355;
    }
}

void TestBookletPrint::testPrintPlacesTopCutLine()
{
    QFETCH(BookletVariant, variant);
    QFETCH(int, keyUps);
    QFETCH(int, pageTop);
    auto page = makeBookletPage(variant);
    // waitForPasses is checked both before the slider moves and after, so printing starts only
    // once it holds for the moved value.
    QVERIFY(waitForPasses(page.get()));
    moveSliderByKeys(page.get(), keyUps);
    QVERIFY(waitForPasses(page.get()));

    const QString pdf = testPrintToPdf(page.get());
    QVERIFY(!pdf.isEmpty());

    // Looks within 300 twips of the expected top, across x 3000..9000.
    const std::optional<double> line = horizontalLineAt(pdf, pageTop, 3000, 9000);
    QVERIFY2(line, "no top cut line found");
    QVERIFY2(qAbs(*line - pageTop) <= kToleranceTwips,
        qPrintable(QStringLiteral("top cut line at %1 twips, expected %2").arg(*line).arg(pageTop)));
    // no grid artwork: neither its header texts nor its lines
    QVERIFY(PrintSandbox::wordsAt(pdf, descriptionHeader(pageTop), 0).isEmpty());
    QVERIFY(PrintSandbox::blankAt(pdf, QRect(2200, pageTop + 600, 2500, 2000), 0));
}

void TestBookletPrint::calibrationMovedInOneWindowPrintsFromTheOther_data()
{
    QTest::addColumn<BookletVariant>("movedIn");
    QTest::addColumn<int>("keyUps"); // from the centre
    QTest::addColumn<int>("pageTop");
    // movedIn names the window whose slider moves and the other one prints; the expected tops are
    // those testPrintPlacesTopCutLine pairs with the same moves.
    QTest::newRow("moved in shaded, printed unshaded") << BookletVariant::Shaded << 10 << 3255;
    QTest::newRow("moved in unshaded, printed shaded") << BookletVariant::Unshaded << -10 << 4355;
}

// The offset is the printer's: calibrated in one window, the other prints by it.
void TestBookletPrint::calibrationMovedInOneWindowPrintsFromTheOther()
{
    QFETCH(BookletVariant, movedIn);
    QFETCH(int, keyUps);
    QFETCH(int, pageTop);
    const SharingBookletPages pages = makeSharingBookletPages(movedIn);
    moveSliderByKeys(pages.first.get(), keyUps);
    QVERIFY(waitForPasses(pages.first.get()));
    pages.first->hide(); // switched to the other window
    // The printing window's slider already shows the moved value without having received any
    // input.
    QCOMPARE(pages.second->Slider1->value(), pages.first->Slider1->value());

    const QString pdf = testPrintToPdf(pages.second.get());
    QVERIFY(!pdf.isEmpty());
    const std::optional<double> line = horizontalLineAt(pdf, pageTop, 3000, 9000);
    QVERIFY2(line, "no top cut line found");
    QVERIFY2(qAbs(*line - pageTop) <= kToleranceTwips,
        qPrintable(QStringLiteral("top cut line at %1 twips, expected %2").arg(*line).arg(pageTop)));
}

void TestBookletPrint::printCarriesGridAsVectors_data()
{
    addVariantRows();
}

void TestBookletPrint::printCarriesGridAsVectors()
{
    QFETCH(BookletVariant, variant);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    PrinterSelection dialog(PrinterSelection::PrinterSelection4);
    PrintClient *client = PrintClient::attach(page.get(), page->Command1);
    dialog.addClient(client);
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("bookletprint"));
    client->setJobTitle(title);
    page->testPrint(); // a test print first: Print undoes it
    // Print is called straight after the test print, with the dialog still open from it.
    page->print();
    QTest::mouseClick(dialogButton(dialog, "cmdPrint"), Qt::LeftButton);
    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();

    QCOMPARE(PrintSandbox::imageCount(pdf), 0); // the grid is drawing, not a picture
    // "Description of Transaction" is text, in its header cell
    QCOMPARE(PrintSandbox::wordsAt(pdf, descriptionHeader(3750), 0).size(), 3);
    // Unlike the test print, the area under the top carries the grid's lines.
    QVERIFY(!PrintSandbox::blankAt(pdf, QRect(2200, 3750 + 600, 2500, 2000), 0));
    // the screen texts stay off the paper: directions, notes, title
    QVERIFY(PrintSandbox::wordsAt(pdf, QRect(11985, 0, 8070, 1575), 0).isEmpty());
    QVERIFY(PrintSandbox::wordsAt(pdf, QRect(2085, 12705, 7545, 1860), 0).isEmpty());
    QVERIFY(PrintSandbox::wordsAt(pdf, QRect(2070, 180, 7515, 3000), 0).isEmpty());
    // the slider's scale goes on paper
    QVERIFY(!PrintSandbox::wordsAt(pdf, QRect(10400, 4500, 500, 6700), 0).isEmpty());
    // The cut line is sought left of the grid; 1600 twips is 666 pixels, so a row needs over 599
    // dark pixels.
    const std::optional<double> line = horizontalLineAt(pdf, 3750, 200, 1800);
    QVERIFY(line && qAbs(*line - 3750) <= kToleranceTwips);
}

void TestBookletPrint::coverPrintsOutlineWithoutTitle()
{
    frmCheckCover cover;
    cover.show();
    cover.activate();
    PrinterSelection dialog(PrinterSelection::PrinterSelection4);
    PrintClient *client = PrintClient::attach(&cover, cover.Command1);
    dialog.addClient(client);
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("cover"));
    client->setJobTitle(title);

    // Two rounds check that hiding and restoring repeat. All jobs share one title, so round n
    // waits until n PDFs exist.
    for (int round = 1; round <= 2; ++round) {
        cover.mnuPrint->trigger();
        QVERIFY(cover.Text1->isHidden() && cover.Text2->isHidden());
        QTest::mouseClick(dialogButton(dialog, "cmdPrint"), Qt::LeftButton);
        QVERIFY(!cover.Text1->isHidden() && !cover.Text2->isHidden());
        QVERIFY(cover.Command1->isEnabled());
        QCOMPARE(PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, round).size(), round);
    }
    // The last PDF is the second round's print.
    const QString pdf = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, 2).last();

    // the outline's top-left corner
    const QRect region(toPixels(1750), toPixels(3555), toPixels(400), toPixels(400));
    const QImage image = PrintSandbox::renderRegion(pdf, kDpi, region);
    const QRect box = darkBox(image, image.rect());
    QVERIFY(!box.isNull());
    // The box's edges convert back to twips without the half-pixel shift, giving the pixel's edge
    // rather than its centre.
    const double left = (region.x() + box.left()) * 1440.0 / kDpi;
    const double top = (region.y() + box.top()) * 1440.0 / kDpi;
    QVERIFY2(qAbs(left - 1950) <= kToleranceTwips && qAbs(top - 3755) <= kToleranceTwips,
        qPrintable(QStringLiteral("outline at %1, %2").arg(left).arg(top)));
    // no title or instructions; "Fold / Staple" is there
    QVERIFY(PrintSandbox::wordsAt(pdf, QRect(1680, 180, 9150, 2760), 0).isEmpty());
    QCOMPARE(PrintSandbox::wordsAt(pdf, QRect(300, 7700, 1140, 330), 0).size(), 3);
}

QUILLANE_TEST_MAIN(TestBookletPrint)
#include "tst_bookletprint.moc"
