/*
 * Tests the printer selection dialog: its fixed layout for each variant, the inverted copies
 * scroll bar, the printer list against CUPS, and how print requests from TestPage windows open,
 * share and end the dialog. Tests that need real queues begin with QUILLANE_REQUIRE_PRINT_SANDBOX
 * and skip or fail without it; the rest run anywhere. resetCurrentPrinter runs before every test.
 */
#include "PrintSandbox.h"
#include "TestPage.h"
#include "support/TestEnvironment.h"

#include "printing/CurrentPrinter.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace quillane;
using namespace quillane::test;

namespace {

// Warns with the object name when it is missing and returns null, so the test then stops on the
// null pointer.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Builds the style option from the bar's current state so the arrow rectangle matches what the
// style paints now.
QRect arrowButton(QScrollBar *bar, QStyle::SubControl arrow)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
}

void clickArrow(QScrollBar *bar, QStyle::SubControl arrow)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, arrowButton(bar, arrow).center());
}

// Waits for lpstat with QProcess's default timeout; each non-empty output line is one destination.
QStringList cupsDestinations()
{
    // lpstat -e lists the destinations in CUPS's own order.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), { QStringLiteral("-e") });
    lpstat.waitForFinished();
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList captions(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

QStringList selectedCaptions(QListWidget *list)
{
    QStringList result;
    for (QListWidgetItem *item : list->selectedItems())
        result.append(item->text());
    return result;
}

} // namespace

class tst_PrinterSelection : public QObject {
    Q_OBJECT

private slots:
    void init() { resetCurrentPrinter(); }

    void captionsAndControls_data();
    void captionsAndControls();
    void copiesArrowsFillTheirButtons();
    void copiesStayInRange_data();
    void copiesStayInRange();
    void opensWithPlatformOrderAndDefaultSelected();
    void secondRequestBringsOpenDialogToFront();
    void closingEndsEveryRequest_data();
    void closingEndsEveryRequest();
    void defaultNotInstalledSelectsNothing();
    void centredOnTheAskingWindow();
    void windowWithoutDialogGetsItsControlsBack();
};

void tst_PrinterSelection::captionsAndControls_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("pages") << int(PrinterSelection::PrinterSelection3) << "PrinterSelection3"
                           << "Printer Selection3";
    QTest::newRow("booklet") << int(PrinterSelection::PrinterSelection4) << "PrinterSelection4"
                             << "Printer Selection ";
}

void tst_PrinterSelection::captionsAndControls()
{
    QFETCH(int, variant);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    PrinterSelection dialog { PrinterSelection::Variant(variant) };
    QCOMPARE(dialog.objectName(), name);
    QCOMPARE(dialog.windowTitle(), caption);
    QVERIFY(!dialog.isModal());
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // 15 twips per pixel: 7335 / 15 = 489 and 2625 / 15 = 175.
    QCOMPARE(dialog.size(), QSize(489, 175)); // 7335 x 2625 twips
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QCOMPARE(
        child<QWidget>(&dialog, "Frame1")->property("title").toString(), QStringLiteral("Select Printer"));
    auto *list = child<QListWidget>(&dialog, "PrinterList");
    QCOMPARE(list->iconSize(), QSize(48, 48));
    QCOMPARE(list->mapTo(&dialog, QPoint()), QPoint(16, 24)); // 240, 360 twips
    QCOMPARE(
        child<QWidget>(&dialog, "Label1")->property("text").toString(), QStringLiteral("Number of Copies"));
    auto *copies = child<QLineEdit>(&dialog, "NoCopies");
    QVERIFY(copies->isReadOnly());
    QVERIFY(copies->alignment() & Qt::AlignRight);
    QCOMPARE(copies->text(), QStringLiteral("1"));
    auto *scroll = child<QScrollBar>(&dialog, "VScroll1");
    // The value is the negated copy count: -1 is one copy, -32767 the most; the upper arrow lowers
    // the value and so adds a copy.
    QCOMPARE(scroll->minimum(), -32767);
    QCOMPARE(scroll->maximum(), -1);
    QCOMPARE(scroll->value(), -1);
    QCOMPARE(child<QPushButton>(&dialog, "cmdPrint")->text(), QStringLiteral("Print"));
    QCOMPARE(child<QPushButton>(&dialog, "cmdPrint")->geometry(), QRect(284, 144, 97, 25));
    QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("Cancel"));
}

// The bar is as short as its two buttons; each still shows a triangle, not
// a dot, inside its raised edge.
void tst_PrinterSelection::copiesArrowsFillTheirButtons()
{
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    dialog.show();
    auto *scroll = child<QScrollBar>(&dialog, "VScroll1");
    // -5 is away from both ends, so neither arrow is drawn disabled.
    scroll->setValue(-5); // both directions enabled
    const QImage picture = scroll->grab().toImage();
    for (QStyle::SubControl arrow : { QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine }) {
        // Shrinking by 2 pixels leaves the raised edge out, so only the arrow itself is measured.
        const QRect inside = arrowButton(scroll, arrow).adjusted(2, 2, -2, -2);
        const QRect drawn = darkBox(picture, inside);
        // At least 7 x 4 dark pixels rules out a dot in place of a triangle.
        QVERIFY2(drawn.width() >= 7 && drawn.height() >= 4,
            qPrintable(QStringLiteral("arrow %1x%2 in a %3x%4 button")
                           .arg(drawn.width())
                           .arg(drawn.height())
                           .arg(inside.width())
                           .arg(inside.height())));
    }
}

void tst_PrinterSelection::copiesStayInRange_data()
{
    QTest::addColumn<int>("startCopies");
    QTest::addColumn<int>("upPresses");
    QTest::addColumn<int>("downPresses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower arrow at one copy") << 1 << 0 << 1 << "1";
    QTest::newRow("lower arrow pressed often") << 1 << 0 << 50 << "1";
    QTest::newRow("upper arrow adds a copy") << 1 << 1 << 0 << "2";
    QTest::newRow("up three") << 1 << 3 << 0 << "4";
    QTest::newRow("up five, down ten") << 1 << 5 << 10 << "1";
    // 32765 plus two presses reaches 32767, the bar's limit of -32767.
    QTest::newRow("up to the top") << 32765 << 2 << 0 << "32767";
    QTest::newRow("upper arrow at the top") << 32767 << 40 << 0 << "32767";
    // After 40 presses held at 32767, one lower press goes to 32766.
    QTest::newRow("down from the top") << 32767 << 40 << 1 << "32766";
}

void tst_PrinterSelection::copiesStayInRange()
{
    QFETCH(int, startCopies);
    QFETCH(int, upPresses);
    QFETCH(int, downPresses);
    QFETCH(QString, expected);
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *scroll = child<QScrollBar>(&dialog, "VScroll1");
    auto *copies = child<QLineEdit>(&dialog, "NoCopies");
    // Setting the value directly, not by arrows, must still update the field.
    scroll->setValue(-startCopies); // as a drag of the thumb would
    QCOMPARE(copies->text(), QString::number(startCopies));

    auto checkField = [&] {
        const int shown = copies->text().toInt();
        QVERIFY2(shown >= 1 && shown <= 32767, qPrintable(copies->text()));
        // After every press the field must mirror the negated bar value.
        QCOMPARE(shown, -scroll->value());
    };
    for (int i = 0; i < upPresses; ++i) {
        clickArrow(scroll, QStyle::SC_ScrollBarSubLine);
        checkField();
    }
    for (int i = 0; i < downPresses; ++i) {
        clickArrow(scroll, QStyle::SC_ScrollBarAddLine);
        checkField();
    }
    QCOMPARE(copies->text(), expected);
    QCOMPARE(dialog.copies(), expected.toInt());
}

void tst_PrinterSelection::opensWithPlatformOrderAndDefaultSelected()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    TestPage page(QStringLiteral("frmCheck2"));
    auto *client = new PrintClient(&page, page.flag);
    dialog.addClient(client);
    auto *list = child<QListWidget>(&dialog, "PrinterList");

    // The second pass repeats every check after the first pass changed the row and the copies.
    for (int opening = 0; opening < 2; ++opening) {
        client->requestPrint();
        QVERIFY(dialog.isVisible());
        QCOMPARE(captions(list), cupsDestinations());
        const QStringList shown = captions(list);
        QVERIFY(
            shown.indexOf(QStringLiteral("SandboxPDF_A")) < shown.indexOf(QStringLiteral("SandboxPDF_B")));
        QVERIFY(
            shown.indexOf(QStringLiteral("SandboxPDF_B")) < shown.indexOf(QStringLiteral("SandboxPDF_M")));
        QCOMPARE(selectedCaptions(list), QStringList { QStringLiteral("SandboxPDF_B") });
        for (int i = 0; i < list->count(); ++i) {
            // Each item's user data is its caption followed by its row, e.g. SandboxPDF_B1 when
            // that queue is row 1.
            QCOMPARE(list->item(i)->data(Qt::UserRole).toString(), shown.at(i) + QString::number(i));
            QVERIFY(!list->item(i)->icon().pixmap(48, 48).isNull());
        }
        QCOMPARE(child<QLineEdit>(&dialog, "NoCopies")->text(), QStringLiteral("1"));
        QCOMPARE(child<QScrollBar>(&dialog, "VScroll1")->value(), -1);

        // Whatever the user changes is gone at the next opening.
        list->setCurrentRow(shown.indexOf(QStringLiteral("SandboxPDF_M")));
        child<QScrollBar>(&dialog, "VScroll1")->setValue(-7);
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
}

void tst_PrinterSelection::secondRequestBringsOpenDialogToFront()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    TestPage first(QStringLiteral("frmCheck2"));
    TestPage second(QStringLiteral("frmCheck4"));
    auto *firstClient = new PrintClient(&first, first.flag);
    auto *secondClient = new PrintClient(&second, second.flag);
    dialog.addClient(firstClient);
    dialog.addClient(secondClient);
    QSignalSpy firstFinished(firstClient, &PrintClient::printFinished);
    QSignalSpy secondFinished(secondClient, &PrintClient::printFinished);

    firstClient->requestPrint(first.hiddenForPaper());
    auto *list = child<QListWidget>(&dialog, "PrinterList");
    // Row and copies are changed while the dialog is open, and the second request must leave them
    // as they are.
    list->setCurrentRow(0);
    child<QScrollBar>(&dialog, "VScroll1")->setValue(-5);

    secondClient->requestPrint(second.hiddenForPaper());
    QVERIFY(dialog.isVisible());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(child<QLineEdit>(&dialog, "NoCopies")->text(), QStringLiteral("5"));
    QVERIFY(firstClient->isRequested());
    QVERIFY(secondClient->isRequested());
    QVERIFY(!first.flag->isEnabled());
    QVERIFY(!second.flag->isEnabled());
    // One paper-hidden control of each page is checked; both pages' controls are hidden while both
    // requests stand.
    QVERIFY(first.button->isHidden() && second.help->isHidden());

    // Closing once ends both requests, restoring both pages, and each client's printFinished fires
    // once.
    dialog.close();
    QVERIFY(!firstClient->isRequested() && !secondClient->isRequested());
    QVERIFY(first.flag->isEnabled() && second.flag->isEnabled());
    QVERIFY(!first.button->isHidden() && !first.help->isHidden());
    QVERIFY(!second.button->isHidden() && !second.help->isHidden());
    QCOMPARE(firstFinished.count(), 1);
    QCOMPARE(secondFinished.count(), 1);
}

void tst_PrinterSelection::closingEndsEveryRequest_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
}

void tst_PrinterSelection::closingEndsEveryRequest()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    QFETCH(QString, how);
    PrinterSelection dialog(PrinterSelection::PrinterSelection4);
    TestPage cover(QStringLiteral("frmCheckCover"));
    TestPage other(QStringLiteral("frmCheck"));
    // Added after other, but it is the only one that asks.
    auto *coverClient = new PrintClient(&cover, nullptr); // a plain boolean flag
    auto *otherClient = new PrintClient(&other, other.flag);
    dialog.addClient(otherClient);
    dialog.addClient(coverClient);
    cover.help->hide(); // hidden before: must stay hidden
    QSignalSpy coverFinished(coverClient, &PrintClient::printFinished);
    QSignalSpy otherFinished(otherClient, &PrintClient::printFinished);

    coverClient->requestPrint(cover.hiddenForPaper());
    QVERIFY(coverClient->isRequested());
    QVERIFY(cover.button->isHidden());
    // Shown and waited for so the click or key of this row reaches an exposed window.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    if (how == QLatin1String("cancel"))
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
    else if (how == QLatin1String("close"))
        dialog.close();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    QVERIFY(!coverClient->isRequested());
    QVERIFY(!cover.button->isHidden());
    QVERIFY(cover.help->isHidden());
    QCOMPARE(coverFinished.count(), 1);
    QCOMPARE(otherFinished.count(), 0); // it never asked
    QVERIFY(other.flag->isEnabled());
}

void tst_PrinterSelection::defaultNotInstalledSelectsNothing()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    // Must come after the macro, which clears PRINTER; the scope guard clears it again on leaving.
    qputenv("PRINTER", "NoSuchQueue");
    const auto restore = qScopeGuard([] { qunsetenv("PRINTER"); });
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    TestPage page(QStringLiteral("frmCheck2"));
    auto *client = new PrintClient(&page, page.flag);
    dialog.addClient(client);

    client->requestPrint();
    auto *list = child<QListWidget>(&dialog, "PrinterList");
    // The three sandbox queues at least, none selected as the default names no listed queue.
    QVERIFY(list->count() >= 3);
    QVERIFY(list->selectedItems().isEmpty());
    // No default and nothing chosen yet: there is no printer to print on.
    auto *print = child<QPushButton>(&dialog, "cmdPrint");
    QVERIFY(!print->isEnabled());
    // Selecting any printer must enable Print.
    list->item(0)->setSelected(true);
    QVERIFY(print->isEnabled());
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
}

void tst_PrinterSelection::centredOnTheAskingWindow()
{
    QUILLANE_REQUIRE_PRINT_SANDBOX();
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    QWidget frame;
    TestPage page(QStringLiteral("frmCheck2"), &frame);
    // The page sits inside frame, so frame is the window the dialog is centred on; PrintClient::of
    // then finds the attached client.
    dialog.addClient(PrintClient::attach(&page, page.flag));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // On the asking window where it stands on the screen ...
    frame.setGeometry(QRect(screen.topLeft() + QPoint(60, 80), screen.size() - QSize(120, 120)));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    PrintClient::of(&page)->requestPrint();
    QVERIFY(dialog.isVisible());
    // Centres within 2 pixels of each other, measured as a Manhattan distance.
    QVERIFY((dialog.frameGeometry().center() - frame.frameGeometry().center()).manhattanLength() <= 2);
    dialog.close();

    // ... and inside the screen where the window reaches beyond it.
    frame.setGeometry(QRect(screen.bottomRight() - QPoint(200, 100), QSize(1100, 900)));
    PrintClient::of(&page)->requestPrint();
    QVERIFY(dialog.isVisible());
    QVERIFY(screen.contains(dialog.frameGeometry()));
    dialog.close();
}

void tst_PrinterSelection::windowWithoutDialogGetsItsControlsBack()
{
    TestPage page(QStringLiteral("frmCheck9"));
    auto *client = PrintClient::attach(&page, page.flag);
    // Attaching twice to the same page returns the same client.
    QCOMPARE(PrintClient::attach(&page, page.flag), client);
    QSignalSpy finished(client, &PrintClient::printFinished);
    // No dialog serves this page, so this warning naming the page is expected.
    QTest::ignoreMessage(QtWarningMsg, "No printer selection dialog serves frmCheck9");

    client->requestPrint(page.hiddenForPaper());

    QVERIFY(!client->isRequested());
    QVERIFY(!page.button->isHidden() && !page.help->isHidden());
    QCOMPARE(finished.count(), 1);
}

QUILLANE_TEST_MAIN(tst_PrinterSelection)
#include "tst_printerselection.moc"
