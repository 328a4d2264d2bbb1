// Printing the card page through the register and card pages' printer dialog.
#include "PrintSandbox.h"
#include "TitleLines.h"
#include "cardsafe/frmCheck4.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// These controls must vanish while the printer dialog is open and reappear when it closes.
QList<QWidget *> hiddenForPaper(const frmCheck4 &page)
{
    return { page.Command1, page.ComDecrypt, page.ComDe, page.ComClear, page.Labelencrypt };
}

} // namespace

class TestCardPagePrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsComeBackWhenTheDialogCloses_data();
    void controlsComeBackWhenTheDialogCloses();
    void printsTheTableWithoutTheControls();

private:
    std::unique_ptr<PrinterSelection> m_dialog;
    std::unique_ptr<frmCheck4> m_page;
};

void TestCardPagePrint::init()
{
    // Clears the printer selection so each test starts from the same state.
    resetCurrentPrinter();
    m_dialog = std::make_unique<PrinterSelection>(PrinterSelection::PrinterSelection3);
    m_page = std::make_unique<frmCheck4>();
    // The page's print client is registered with the dialog, so the page's Print opens this
    // dialog.
    m_dialog->addClient(m_page->printClient());
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    m_page->activate();
}

void TestCardPagePrint::cleanup()
{
    // The page goes before the dialog it was registered with.
    m_page.reset();
    m_dialog.reset();
}

void TestCardPagePrint::controlsComeBackWhenTheDialogCloses_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("closing");
    QTest::newRow("Cancel") << false << "cmdCancel";
    QTest::newRow("Ctrl+P, close box") << true << "close";
}

// Opened by the menu or by Ctrl+P, the dialog hides the page's controls and disables Command113.
// Closing it by Cancel or by the close box restores them without showing any box.
void TestCardPagePrint::controlsComeBackWhenTheDialogCloses()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    QFETCH(bool, byShortcut);
    QFETCH(QString, closing);
    frmCheck4 &page = *m_page;
    MessageBoxAnswerer boxes;
    if (byShortcut) {
        // Ctrl+P is sent to a focused cell, as when a user presses it in the table.
        page.field(1)->setFocus();
        QTest::keyClick(page.field(1), Qt::Key_P, Qt::ControlModifier);
    } else {
        page.mnuPrint->trigger();
    }

    QVERIFY(m_dialog->isVisible());
    QVERIFY(page.printClient()->isRequested());
    QVERIFY(!page.Command113->isEnabled());
    for (QWidget *control : hiddenForPaper(page))
        QVERIFY2(control->isHidden(), qPrintable(control->objectName()));

    if (closing == "close")
        m_dialog->close();
    else
        m_dialog->findChild<QPushButton *>(closing)->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!page.printClient()->isRequested());
    QVERIFY(page.Command113->isEnabled());
    for (QWidget *control : hiddenForPaper(page))
        QVERIFY2(!control->isHidden(), qPrintable(control->objectName()));
    QVERIFY(boxes.seen().isEmpty());
}

void TestCardPagePrint::printsTheTableWithoutTheControls()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    frmCheck4 &page = *m_page;
    page.setFieldText(1, "Visa");
    page.setFieldText(2, "4111111111111111");
    // A unique job title lets waitForPdfs pick this job's PDF out of the queue.
    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("cardpage"));
    page.printClient()->setJobTitle(title);

    page.mnuPrint->trigger();
    m_dialog->findChild<QPushButton *>("cmdPrint")->click();
    // The controls are back once printing has started from the dialog.
    QVERIFY(!page.Command1->isHidden());

    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();
    QCOMPARE(PrintSandbox::pageCount(pdf), 1);
    // The sandbox re-encodes fonts, so words are checked by place and length.
    const auto wordLengths = [&pdf](const QRect &twips) {
        QList<int> lengths;
        for (const PdfWord &word : PrintSandbox::wordsAt(pdf, twips, 0))
            lengths.append(int(word.text.size()));
        return lengths;
    };
    QVERIFY(!wordLengths(QRect(690, 990, 2000, 285)).isEmpty()); // "Visa"
    // The 16-digit card number comes out as one 16-character word in cell 2's place.
    QCOMPARE(wordLengths(QRect(2550, 990, 2000, 285)), QList<int> { 16 });
    QCOMPARE(wordLengths(QRect(690, 300, 1815, 615)), (QList<int> { 4, 4 })); // "Card Name"
    QCOMPARE(wordLengths(QRect(8550, 285, 2000, 615)), (QList<int> { 10, 4 })); // "Expiration Date"
    // Each title on paper as on screen: a blank first line, then the title
    // whole and centred (no "C" left behind by "Company Name").
    constexpr int kDpi = 600;
    const struct {
        int cell;
        int leadingBlanks;
    } titles[] = { { 156, 6 }, { 157, 6 }, { 158, 0 }, { 159, 3 }, { 160, 4 } };
    for (const auto &t : titles) {
        QWidget *field = page.field(t.cell);
        const QRect onPaper
            = QRectF(QPointF(field->pos()) * kDpi / 96, QSizeF(field->size()) * kDpi / 96).toRect();
        const QImage printed = PrintSandbox::renderRegion(pdf, kDpi, onPaper);
        const QString wrong = titleMisplacement(
            titleInk(printed, kDpi / 96.0), field->font(), field->width(), t.leadingBlanks);
        QVERIFY2(wrong.isEmpty(), qPrintable(field->objectName() + ": " + wrong));
    }
    // The buttons and the instructions stayed off the paper.
    QVERIFY(PrintSandbox::blankAt(pdf, QRect(10935, 300, 1710, 930), 0)); // Exit
    QVERIFY(PrintSandbox::blankAt(pdf, QRect(10695, 3915, 2385, 4545), 0)); // instructions
}

QUILLANE_TEST_MAIN(TestCardPagePrint)
#include "tst_cardpageprint.moc"
