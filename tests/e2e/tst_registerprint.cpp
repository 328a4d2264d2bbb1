/*
 * End-to-end print tests for the frmCheck2 register page and a PrinterSelection dialog that serves
 * two print clients: the page and a TestPage card. init builds a fresh page, card and dialog for
 * every test and gives each one a unique job title, so its PDFs can be found by title in the
 * sandbox queues. Asking to print opens the dialog, hides the controls listed in kHiddenForPaper
 * and disables the page's Command113 until the dialog finishes. verifyControlsBack checks that
 * this is undone. The printed PDFs are examined with PrintSandbox helpers for page count, word
 * places, blank regions and rendered pixels.
 */
#include "PrintSandbox.h"
#include "TestPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include "printing/CurrentPrinter.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "register/frmCheck2.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// Row 1's payment field and the controls that must stay off the paper.
constexpr QRect kPaymentTwips { 4275, 765, 1080, 240 };
// The exit, help and carried regions must print blank, while kLastBalanceTwips must carry ink.
constexpr QRect kExitTwips { 8085, 1275, 1500, 735 };
constexpr QRect kHelpTwips { 9765, 1290, 2640, 6915 };
constexpr QRect kCarriedTwips { 8040, 795, 1635, 330 };
constexpr QRect kLastBalanceTwips { 8040, 540, 1635, 240 };

// These are object names, found on the page by control(); each must be hidden while the dialog is
// open and shown again afterwards.
const char *const kHiddenForPaper[] = { "Command10", "Command11", "Command12", "Command105", "Command9",
    "Comcheck", "CommandExit", "Label4", "Label2" };

// The style option mirrors the bar's current state, so the rectangle the style computes is where
// the sub-line arrow is actually drawn. Clicking that arrow lowers the bar's value by a step.
void clickUpperArrow(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    const QRect arrow
        = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar);
    // The click position is in the scroll bar's own coordinates.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

// Share of the pixels darker than mid-grey inside the dark box of a region:
// glyphs alone leave most of it light; a selection printed as a filled
// block (white on blue) makes it mostly dark.
double darkShareOfInk(const QImage &image, const QRect &region)
{
    // Grey format gives one byte per pixel, so constScanLine(y)[x] is that pixel's brightness.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QRect box = darkBox(grey, region);
    // With no dark box there is no ink, so the share is 0.
    if (box.isNull())
        return 0;
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += grey.constScanLine(y)[x] < 128;
    // For example, 1200 dark pixels in a 100 by 40 box give a share of 0.3.
    return double(dark) / (box.width() * box.height());
}

} // namespace

// Each test gets its own page, card and dialog from init, and cleanup releases them.
class tst_RegisterPrint : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printAsIsPrintsOneCopyOfThePageOnTheDefault();
    void threeCopies();
    void chosenPrinterStaysCurrentDefaultPreselectedAgain();
    void cancelThenAnotherWindowPrintsThatWindow();
    void bothAskedPrintsTheRegisterPage();
    void secondPrintWhileOpenKeepsTheDialog();
    void selectedTextPrintsAsPlainText();

private:
    // Triggering the page's print menu action opens m_dialog, as the tests verify right after.
    void printFromMenu() { m_page->mnuPrint->trigger(); }
    QWidget *control(const char *name) const
    {
        return m_page->findChild<QWidget *>(QString::fromLatin1(name));
    }
    template <typename T> T *dialogControl(const char *name) const
    {
        return m_dialog->findChild<T *>(QString::fromLatin1(name));
    }
    void verifyControlsBack() const;

    // Owned here and released in cleanup, dialog first.
    std::unique_ptr<frmCheck2> m_page;
    std::unique_ptr<TestPage> m_card;
    std::unique_ptr<PrinterSelection> m_dialog;
    QString m_pageTitle;
    QString m_cardTitle;
};

void tst_RegisterPrint::init()
{
    // Resets the current printer so a printer chosen in an earlier test does not carry over;
    // chosenPrinterStaysCurrentDefaultPreselectedAgain depends on this.
    resetCurrentPrinter();
    m_page = std::make_unique<frmCheck2>();
    m_card = std::make_unique<TestPage>(QStringLiteral("frmCheck4"));
    m_dialog = std::make_unique<PrinterSelection>(PrinterSelection::PrinterSelection3);
    // The register page is served first, the card page after it.
    PrintClient *pageClient = PrintClient::attach(m_page.get(), m_page->Command113);
    m_dialog->addClient(pageClient);
    m_dialog->addClient(PrintClient::attach(m_card.get(), m_card->flag));
    // Unique titles let waitForPdfs and pdfsWithTitle match only this test's jobs.
    m_pageTitle = PrintSandbox::uniqueTitle(QStringLiteral("register"));
    m_cardTitle = PrintSandbox::uniqueTitle(QStringLiteral("card"));
    pageClient->setJobTitle(m_pageTitle);
    PrintClient::of(m_card.get())->setJobTitle(m_cardTitle);

    m_page->setFieldText(2, QStringLiteral("1001"));
    m_page->setFieldText(4, QStringLiteral("Rent"));
    // Field 5 holds the payment, which is looked for at kPaymentTwips on paper.
    m_page->setFieldText(5, QStringLiteral("123.45"));
    m_page->Label1->setText(QStringLiteral("Last Balance"));
    m_page->Label2->setText(QStringLiteral("987.65"));
    m_page->Label4->setText(QStringLiteral("HELP TEXT"));
}

void tst_RegisterPrint::cleanup()
{
    // The dialog is released before the clients it was given.
    m_dialog.reset();
    m_card.reset();
    m_page.reset();
}

void tst_RegisterPrint::verifyControlsBack() const
{
    for (const char *name : kHiddenForPaper)
        QVERIFY2(!control(name)->isHidden(), name);
    QVERIFY(m_page->Command113->isEnabled());
    // After Print or Cancel the dialog must be closed.
    QVERIFY(!m_dialog->isVisible());
}

void tst_RegisterPrint::printAsIsPrintsOneCopyOfThePageOnTheDefault()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    printFromMenu();
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_page->Command113->isEnabled());
    // While the dialog is open, every control in the list is hidden.
    for (const char *name : kHiddenForPaper)
        QVERIFY2(control(name)->isHidden(), name);

    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    verifyControlsBack();

    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_pageTitle, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = pdfs.first();
    QCOMPARE(PrintSandbox::pageCount(pdf), 1);

    // The grid field and its text where the page has them, as text, no picture.
    const QString misplaced = PrintSandbox::misplacement(pdf, m_page.get(), kPaymentTwips, 0);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    const QList<PdfWord> payment = PrintSandbox::wordsAt(pdf, kPaymentTwips, 0);
    QCOMPARE(payment.size(), 1);
    // Only the length is compared, not the characters of the printed word.
    QCOMPARE(payment.first().text.size(), QStringLiteral("123.45").size());
    // No images: the page prints as text, not as a picture.
    QCOMPARE(PrintSandbox::imageCount(pdf), 0);

    // What was hidden is not on paper; "Last Balance" is.
    QVERIFY(PrintSandbox::blankAt(pdf, kExitTwips, 0));
    QVERIFY(PrintSandbox::blankAt(pdf, kHelpTwips, 0));
    QVERIFY(PrintSandbox::blankAt(pdf, kCarriedTwips, 0));
    QVERIFY(!PrintSandbox::blankAt(pdf, kLastBalanceTwips, 0));
    // Only the page asked to print, so the card has no job.
    QVERIFY(PrintSandbox::pdfsWithTitle(m_cardTitle).isEmpty());
}

void tst_RegisterPrint::selectedTextPrintsAsPlainText()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    m_page->show();
    // The window is activated so the key presses below reach a focused field.
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    auto *start = qobject_cast<QLineEdit *>(m_page->field(1));
    start->setFocus();
    QTest::keyClicks(start, "1000");
    // Shift+Home selects from the caret back to the start, which is all of "1000".
    QTest::keyClick(start, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(start->selectedText(), QStringLiteral("1000"));
    QTest::keyClick(start, Qt::Key_P, Qt::ControlModifier); // File > Print, the caret still in the field
    QVERIFY(m_dialog->isVisible());
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_pageTitle, 1);
    QCOMPARE(pdfs.size(), 1);

    // Inside the field's frame, at 300 dpi: "1000" in dark glyphs on white.
    constexpr int kDpi = 300;
    const QRect field = start->geometry();
    // Converts the field's 96 dpi geometry to 300 dpi and insets by 8 pixels on each side to stay
    // clear of the field's frame. For example, x = 100 becomes 312 + 8 = 320, and width 80 becomes
    // 250 - 16 = 234.
    const QRect pixels(field.x() * kDpi / 96 + 8, field.y() * kDpi / 96 + 8, field.width() * kDpi / 96 - 16,
        field.height() * kDpi / 96 - 16);
    const QImage image = PrintSandbox::renderRegion(pdfs.first(), kDpi, pixels);
    const QRect inside = image.rect();
    QVERIFY2(!darkBox(image, inside).isNull(), "the starting balance is not on paper");
    const double share = darkShareOfInk(image, inside);
    // Below half dark means glyphs on white, not a filled block for the selection.
    QVERIFY2(share < 0.5, qPrintable(QString("dark share %1").arg(share)));
    // Printing does not clear the selection on screen.
    QCOMPARE(start->selectedText(), QStringLiteral("1000")); // the screen keeps it
}

void tst_RegisterPrint::threeCopies()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    printFromMenu();
    auto *scroll = dialogControl<QScrollBar>("VScroll1");
    // The copies count rises as the bar's value falls (setValue(-4) shows 4), so two clicks make
    // it 3.
    clickUpperArrow(scroll);
    clickUpperArrow(scroll);
    QCOMPARE(dialogControl<QLineEdit>("NoCopies")->text(), QStringLiteral("3"));
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);

    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_pageTitle, 1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PrintSandbox::pageCount(pdfs.first()), 3);
}

void tst_RegisterPrint::chosenPrinterStaysCurrentDefaultPreselectedAgain()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    // The test relies on this queue differing from kDefaultQueue, which must stay empty at the
    // end.
    const QString chosen = PrintSandbox::kQueues.first();
    printFromMenu();
    auto *list = dialogControl<QListWidget>("PrinterList");
    const QList<QListWidgetItem *> entries = list->findItems(chosen, Qt::MatchExactly);
    QCOMPARE(entries.size(), 1);
    // List items are not widgets, so the click goes to the viewport at the item's center.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entries.first()).center());
    QCOMPARE(list->selectedItems(), entries);
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    QCOMPARE(PrintSandbox::waitForPdfs(chosen, m_pageTitle, 1).size(), 1);

    // The next opening preselects the system default again; with nothing
    // selected the print goes to the printer chosen before.
    printFromMenu();
    // On reopening, the system default is preselected, not the printer chosen before.
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), PrintSandbox::kDefaultQueue);
    list->clearSelection();
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    // The count of 2 includes the first job, which carries the same title.
    QCOMPARE(PrintSandbox::waitForPdfs(chosen, m_pageTitle, 2).size(), 2);
    QVERIFY(PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_pageTitle, 1, 0).isEmpty());
}

void tst_RegisterPrint::cancelThenAnotherWindowPrintsThatWindow()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    printFromMenu();
    QTest::mouseClick(dialogControl<QPushButton>("cmdCancel"), Qt::LeftButton);
    verifyControlsBack();

    // After the cancel, the card asks to print, passing the controls it wants hidden.
    PrintClient::of(m_card.get())->requestPrint(m_card->hiddenForPaper());
    QVERIFY(m_dialog->isVisible());
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    // Printing restores the card's controls just as it restores the page's.
    QVERIFY(m_card->flag->isEnabled());
    QVERIFY(!m_card->button->isHidden());

    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_cardTitle, 1);
    QCOMPARE(pdfs.size(), 1);
    const QString misplaced
        = PrintSandbox::misplacement(pdfs.first(), m_card.get(), TestPage::kFieldTwips, 0);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    // Jobs reach a queue in order: a print of the cancelled request would be there by now.
    QVERIFY(PrintSandbox::pdfsWithTitle(m_pageTitle).isEmpty());
}

void tst_RegisterPrint::bothAskedPrintsTheRegisterPage()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    // The card asks first and the page second; the dialog serves the register page, which was
    // added first in init.
    PrintClient::of(m_card.get())->requestPrint(m_card->hiddenForPaper());
    printFromMenu();
    QVERIFY(!m_card->flag->isEnabled());
    QVERIFY(!m_page->Command113->isEnabled());
    QTest::mouseClick(dialogControl<QPushButton>("cmdPrint"), Qt::LeftButton);
    verifyControlsBack();
    // The card was not printed, yet its controls are still restored.
    QVERIFY(m_card->flag->isEnabled());
    QVERIFY(!m_card->button->isHidden());

    QCOMPARE(PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, m_pageTitle, 1).size(), 1);
    QVERIFY(PrintSandbox::pdfsWithTitle(m_cardTitle).isEmpty());
}

void tst_RegisterPrint::secondPrintWhileOpenKeepsTheDialog()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    printFromMenu();
    // The value -4 stands for four copies.
    dialogControl<QScrollBar>("VScroll1")->setValue(-4);
    control("Label4")->show(); // something showed it meanwhile
    // A second request while the dialog is open keeps the dialog and its copy count, and hides the
    // controls again.
    printFromMenu();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(dialogControl<QLineEdit>("NoCopies")->text(), QStringLiteral("4"));
    QVERIFY(control("Label4")->isHidden());
    // Closing the dialog undoes the hiding just as Cancel does.
    m_dialog->close();
    verifyControlsBack();
}

QUILLANE_TEST_MAIN(tst_RegisterPrint)
#include "tst_registerprint.moc"
