/*
 * Prints a TestPage through printWindow to a sandbox print queue and checks the PDF the queue
 * writes. The placement test runs once per data row: once on a queue with no hardware margins
 * (origin 0) and once on a queue whose margin offset in points comes from
 * PrintSandbox::marginQueuePoints. Every position check in it shifts the page's twip positions by
 * that origin. It checks that there is one Letter page, that the field lands at its twip position,
 * that text stays as font text with no images, and that a hidden widget leaves its area blank
 * while a shown one does not. A second test checks that a queue name that does not exist fails,
 * with the name in the error.
 */
#include "PrintSandbox.h"
#include "TestPage.h"
#include "support/TestEnvironment.h"

#include "printing/WindowPrinter.h"

using namespace quillane;
using namespace quillane::test;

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
    // The help label is hidden before printing; the blankAt and wordsAt checks on kHelpTwips at
    // the end depend on it.
    page.help->hide();
    // A title unique to this run lets waitForPdfs pick out this job's PDF from anything else the
    // queue has written.
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("placement"));

    // When printWindow fails, result.error is passed to QVERIFY2 so the reason appears in the test
    // log.
    const PrintResult result = printWindow(&page, { queue, 1, title });
    QVERIFY2(result.ok, qPrintable(result.error));
    // This waits for exactly one PDF under this title; a second copy would fail the size check
    // below.
    const QStringList pdfs = PrintSandbox::waitForPdfs(queue, title, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();
    QCOMPARE(PrintSandbox::pageCount(pdf), 1);
    QCOMPARE(PrintSandbox::pageSizePoints(pdf), QSizeF(612, 792)); // the queue's Letter, not A4

    // misplacement returns an empty string when the field sits at kFieldTwips shifted by
    // originPoints, and otherwise a description that QVERIFY2 prints.
    const QString misplaced = PrintSandbox::misplacement(pdf, &page, TestPage::kFieldTwips, originPoints);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));

    // Text stays text in an embedded font, and nothing became a picture. The
    // sandbox's default renderer re-encodes fonts, so words are found by place.
    QCOMPARE(PrintSandbox::imageCount(pdf), 0);
    QVERIFY(PrintSandbox::embeddedFontCount(pdf) >= 1);
    // Exactly one word is expected inside the field's area, and only its length is compared with
    // the field's text, since words are found by place rather than by their characters.
    const QList<PdfWord> inField = PrintSandbox::wordsAt(pdf, TestPage::kFieldTwips, originPoints);
    QCOMPARE(inField.size(), 1);
    QCOMPARE(inField.first().text.size(), page.field->text().size());

    // The hidden label left its place blank; the shown button did not.
    QVERIFY(PrintSandbox::blankAt(pdf, TestPage::kHelpTwips, originPoints));
    // The help area must be blank and must also contain no words.
    QVERIFY(PrintSandbox::wordsAt(pdf, TestPage::kHelpTwips, originPoints).isEmpty());
    QVERIFY(!PrintSandbox::blankAt(pdf, TestPage::kButtonTwips, originPoints));
}

// This test does not require the print sandbox, because the queue lookup fails before anything is
// printed.
void tst_WindowPrinter::unknownQueueIsAnError()
{
    TestPage page(QStringLiteral("page"));
    const PrintResult result
        = printWindow(&page, { QStringLiteral("NoSuchQueue_x"), 1, QStringLiteral("t") });
    QVERIFY(!result.ok);
    // The error must name the queue that was asked for, so the user can see which one is wrong.
    QVERIFY(result.error.contains(QStringLiteral("NoSuchQueue_x")));
}

QUILLANE_TEST_MAIN(tst_WindowPrinter)
#include "tst_windowprinter.moc"
