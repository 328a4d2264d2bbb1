/*
 * Drives the logged-in application through its real buttons, menu actions and keys, and checks
 * which page the frame shows after each trip between the register page, the card page, the two
 * booklet windows and the cover page. init builds a fresh application and cleanup drops it, so no
 * page, caption or calibration carries from one test to the next. Tests reach the pages only
 * through the application's PageNavigator, and visibleOnly checks the visibility of the five pages
 * it hands out. A test that expects a page to be destroyed holds it in a QPointer and waits with
 * QTRY_VERIFY until the pointer reads null.
 */
#include "LoggedInApplication.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "common/Twips.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QSlider>
#include <QtTest>

using namespace quillane;

// Trips between the pages of the frame, through the real buttons and menus.
class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cardSafeTripKeepsTheRegisterPage();
    void cardPageFileExitEndsTheApplication();
    void openedFileNameStaysAfterAVisit();
    void bookletShadingSwitchAndGoBack();
    void coverGoBackAlwaysLandsOnAFreshShadedWindow_data();
    void coverGoBackAlwaysLandsOnAFreshShadedWindow();
    void bookletExitEndsTheApplication();
    void bookletWindowsShareTheCalibration();
    void failedOpenKeepsCaptionAndPage();
    void encryptionWindowOpensOverTheVisibleCardPage();

private:
    // Fails the running test unless every page that exists is shown exactly when it is in the
    // expected list.
    void visibleOnly(const QList<QWidget *> &expected);

    // Owns the whole application for one test. Resetting it in cleanup ends every page with it.
    std::unique_ptr<Application> m_app;
    // Borrowed from m_app and valid only while m_app lives. It is re-read in each init.
    PageNavigator *m_pages = nullptr;
};

void TestNavigation::init()
{
    // A null application fails init, so the test function does not run against a missing frame.
    m_app = quillane::test::startLoggedIn();
    QVERIFY(m_app);
    m_pages = m_app->pages();
}

void TestNavigation::cleanup()
{
    // A new application each time keeps one test's open pages and captions out of the next.
    m_app.reset();
}

void TestNavigation::visibleOnly(const QList<QWidget *> &expected)
{
    // Pages not made yet, or already destroyed, come back null and are skipped below. A card page
    // that has never been visited is one example.
    const QList<QWidget *> pages = { m_pages->registerPage(), m_pages->shadedBooklet(),
        m_pages->unshadedBooklet(), m_pages->coverPage(), m_pages->cardPage() };
    for (QWidget *page : pages) {
        if (!page)
            continue;
        // The page's object name is the failure message, so a report says which page was wrongly
        // shown or hidden.
        QVERIFY2(page->isVisible() == expected.contains(page), qPrintable(page->objectName()));
    }
}

void TestNavigation::cardSafeTripKeepsTheRegisterPage()
{
    frmCheck2 *page = m_pages->registerPage();
    page->setFieldText(1, "100");
    page->setFieldText(4, "Groceries");
    MDIForm1 *frame = m_app->frame();

    // Command9 leads from the register page to the card page.
    QTest::mouseClick(page->Command9, Qt::LeftButton);
    QPointer<frmCheck4> card = m_pages->cardPage();
    QVERIFY(card);
    visibleOnly({ card });
    QCOMPARE(frame->windowTitle(), QStringLiteral("PC Walletine "));
    // The frame takes the card page's size. On the way back its width returns from 14500 to 13900
    // twips, while the height stays 10710.
    QCOMPARE(frame->size(), twipsSize(14500, 10710));
    QTest::mouseClick(card->field(1), Qt::LeftButton);
    QTest::keyClicks(card->field(1), "Visa");

    // Typed rows are not dropped unasked; discarding them is the user's choice.
    quillane::test::MessageBoxAnswerer boxes;
    // The answer is queued before the click, because the save question comes up while the click is
    // being handled.
    boxes.answerNext(QMessageBox::Discard);
    QTest::mouseClick(card->Command1, Qt::LeftButton);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen()[0].text, QStringLiteral("Save changes to the card table?"));
    QTRY_VERIFY(!card); // discarded, so the next visit starts afresh
    visibleOnly({ page });
    QCOMPARE(frame->windowTitle(), QStringLiteral("Foldwright Printer"));
    QCOMPARE(frame->size(), twipsSize(13900, 10710));
    QCOMPARE(page->fieldText(1), QStringLiteral("100"));
    QCOMPARE(page->fieldText(4), QStringLiteral("Groceries"));

    QTest::mouseClick(page->Command9, Qt::LeftButton);
    // An empty first field on the second visit shows that this is a new card page, not the
    // discarded one.
    QCOMPARE(m_pages->cardPage()->fieldText(1), QString());
}

void TestNavigation::cardPageFileExitEndsTheApplication()
{
    QTest::mouseClick(m_pages->registerPage()->Command9, Qt::LeftButton);
    // The spy is attached after the card page is open, so only the exit can account for the single
    // emission.
    QSignalSpy ended(m_app.get(), &Application::ended);
    m_pages->cardPage()->mnuExit->trigger();
    QCOMPARE(ended.count(), 1);
}

void TestNavigation::openedFileNameStaysAfterAVisit()
{
    frmCheck2 *page = m_pages->registerPage();
    const QString path = quillane::test::homePath() + "/Documents/March.cbk";
    page->setFieldText(2, "101");
    // The dialog's next answer is scripted, so Save writes to this path without a real file
    // dialog.
    CommonDialog::answerNextWith(path);
    page->mnuSave->trigger();
    QVERIFY(QFile::exists(path));

    CommonDialog::answerNextWith(path);
    // Opening the file just saved gives the page a file, and the caption becomes its full path.
    page->mnuOpen->trigger();
    QCOMPARE(m_app->frame()->windowTitle(), path);

    // Comcheck leads to the shaded booklet. Its Go Back must restore the file path as the caption,
    // not a booklet title.
    QTest::mouseClick(page->Comcheck, Qt::LeftButton);
    m_pages->shadedBooklet()->mnuBack->trigger();
    visibleOnly({ page });
    QCOMPARE(m_app->frame()->windowTitle(), path);
}

// The shading menu swaps between the two booklet windows in both directions. Go Back from the
// shaded one returns to the register page.
void TestNavigation::bookletShadingSwitchAndGoBack()
{
    QTest::mouseClick(m_pages->registerPage()->Comcheck, Qt::LeftButton);
    frmCheck *shaded = m_pages->shadedBooklet();
    visibleOnly({ shaded });
    QCOMPARE(m_app->frame()->windowTitle(), QStringLiteral("Foldwright Printer"));

    shaded->mnuShading->trigger(); // "No Shading"
    frmCheck5 *unshaded = m_pages->unshadedBooklet();
    visibleOnly({ unshaded });
    unshaded->mnuShading->trigger(); // "Shaded"
    visibleOnly({ shaded });
    QCOMPARE(m_pages->shadedBooklet(), shaded); // only hidden, never recreated

    shaded->mnuBack->trigger();
    visibleOnly({ m_pages->registerPage() });
}

// One row per window from which the cover is reached.
void TestNavigation::coverGoBackAlwaysLandsOnAFreshShadedWindow_data()
{
    QTest::addColumn<bool>("fromUnshaded");
    QTest::newRow("from the shaded window") << false;
    QTest::newRow("from the unshaded window") << true;
}

void TestNavigation::coverGoBackAlwaysLandsOnAFreshShadedWindow()
{
    QFETCH(bool, fromUnshaded);
    QTest::mouseClick(m_pages->registerPage()->Comcheck, Qt::LeftButton);
    QPointer<frmCheck> shaded = m_pages->shadedBooklet();
    // Here the slider is set directly rather than by keys. The fresh window checked below is
    // expected back at slider 10 and text "0".
    shaded->Slider1->setValue(3); // offset 7, not the initial state
    // Both booklet windows are used through BookletPage, which carries the cover menu action.
    BookletPage *from = shaded;
    if (fromUnshaded) {
        shaded->mnuShading->trigger();
        from = m_pages->unshadedBooklet();
    }
    from->mnucover->trigger();
    frmCheckCover *cover = m_pages->coverPage();
    visibleOnly({ cover });
    QCOMPARE(m_app->frame()->windowTitle(), QStringLiteral("Orvalle Foldwright Cover Printer"));

    cover->mnuBack5->trigger();
    // Whichever window the cover was reached from, the old shaded window is destroyed, not
    // reshown.
    QTRY_VERIFY(!shaded);
    frmCheck *fresh = m_pages->shadedBooklet();
    QVERIFY(fresh);
    visibleOnly({ fresh });
    QCOMPARE(fresh->Slider1->value(), 10);
    QTRY_COMPARE(fresh->Text1->text(), QStringLiteral("0")); // after its first layout pass
}

void TestNavigation::bookletExitEndsTheApplication()
{
    QTest::mouseClick(m_pages->registerPage()->Comcheck, Qt::LeftButton);
    QSignalSpy ended(m_app.get(), &Application::ended);
    // The exit is triggered on the shaded booklet, which is the page in view.
    m_pages->shadedBooklet()->mnuExit->trigger();
    QCOMPARE(ended.count(), 1);
}

// Calibrated in one booklet window, the other shows the same offset, and so
// does the shaded window the cover's Go Back makes afresh.
void TestNavigation::bookletWindowsShareTheCalibration()
{
    QTest::mouseClick(m_pages->registerPage()->Comcheck, Qt::LeftButton);
    frmCheck *shaded = m_pages->shadedBooklet();
    shaded->Slider1->setFocus();
    // Three Up presses leave the text at 3, and the slider reads 7. Across this test the text is
    // 10 minus the slider value: 7 gives "3", 12 gives "-2" and 10 gives "0".
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(shaded->Slider1, Qt::Key_Up);
    // QTRY because the text follows the slider only after events are processed.
    QTRY_COMPARE(shaded->Text1->text(), QStringLiteral("3"));

    shaded->mnuShading->trigger(); // "No Shading"
    frmCheck5 *unshaded = m_pages->unshadedBooklet();
    visibleOnly({ unshaded });
    QCOMPARE(unshaded->Slider1->value(), 7);
    QCOMPARE(unshaded->Text1->text(), QStringLiteral("3"));

    unshaded->Slider1->setFocus();
    // Five Down presses move the offset from 3 to -2, and the slider from 7 to 12.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(unshaded->Slider1, Qt::Key_Down);
    QTRY_COMPARE(unshaded->Text1->text(), QStringLiteral("-2"));
    unshaded->mnuShading->trigger(); // "Shaded"
    // The hidden shaded window is reused, and it has taken up the unshaded window's value.
    QCOMPARE(shaded->Slider1->value(), 12);
    QCOMPARE(shaded->Text1->text(), QStringLiteral("-2"));

    shaded->mnucover->trigger();
    // The QPointer is taken before Go Back, because `shaded` is a raw pointer that is left
    // dangling once the window is deleted.
    QPointer<frmCheck> old = shaded;
    m_pages->coverPage()->mnuBack5->trigger();
    QTRY_VERIFY(!old);
    frmCheck *fresh = m_pages->shadedBooklet();
    // The fresh window starts from the shared calibration, not from the default of 10.
    QCOMPARE(fresh->Slider1->value(), 12);
    QCOMPARE(fresh->Text1->text(), QStringLiteral("-2"));
}

// A file that is no page is refused with its reason; the frame caption still
// names the page's own file and the page looks as it did.
void TestNavigation::failedOpenKeepsCaptionAndPage()
{
    frmCheck2 *page = m_pages->registerPage();
    const QString documents = quillane::test::homePath() + "/Documents/";
    page->setFieldText(1, "250");
    page->setFieldText(4, "Rent");
    CommonDialog::answerNextWith(documents + "March.cbk");
    page->mnuSave->trigger();
    CommonDialog::answerNextWith(documents + "March.cbk");
    page->mnuOpen->trigger();
    QCOMPARE(m_app->frame()->windowTitle(), documents + "March.cbk");

    // The file carries the page extension but holds comma-separated bank rows, so the refusal must
    // come from its content.
    QFile csv(documents + "bank.cbk");
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Date,Payee,Amount\r\n2026-03-02,Rent,-900.00\r\n");
    csv.close();
    // No blinking text cursor in the pictures.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The image taken before the failed open is what the page must still look like afterwards.
    const QImage before = page->grab().toImage();

    quillane::test::MessageBoxAnswerer boxes;
    // Return dismisses the warning the refused file brings up.
    boxes.answerNextWithKey(Qt::Key_Return);
    CommonDialog::answerNextWith(documents + "bank.cbk");
    page->mnuOpen->trigger();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen()[0].text, QStringLiteral("bank.cbk is not a Quillane page."));
    QCOMPARE(m_app->frame()->windowTitle(), documents + "March.cbk");
    // Focus can come back while the box closes, so it is cleared again before the second picture.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Pixel-for-pixel equality shows that the failed open changed no field of the page.
    QCOMPARE(page->grab().toImage(), before);
}

void TestNavigation::encryptionWindowOpensOverTheVisibleCardPage()
{
    MDIForm1 *frame = m_app->frame();
    QTest::mouseClick(m_pages->registerPage()->Command9, Qt::LeftButton);
    frmCheck4 *card = m_pages->cardPage();
    // ComDecrypt opens the encryption window as its own top-level widget.
    QTest::mouseClick(card->ComDecrypt, Qt::LeftButton); // "Encrypt  File"
    QWidget *encryption = nullptr;
    // The window is found by object name and visibility. If there were several, the last match
    // would be used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmainFileEncript" && w->isVisible())
            encryption = w;
    QVERIFY(encryption);

    // The page is larger than the frame shows: what counts is what is seen.
    const QWidget *area = frame->clientArea()->viewport();
    const QRect seen(area->mapToGlobal(QPoint(0, 0)), area->size());
    // Precondition: only when the card overflows the viewport do "centred on the card" and
    // "centred on what is seen" differ.
    QVERIFY(card->height() > area->height() || card->width() > area->width());
    const QRect window = encryption->frameGeometry();
    QVERIFY2(seen.contains(window), qPrintable(QString("%1,%2 %3x%4").arg(window.x()).arg(window.y())
                                                  .arg(window.width()).arg(window.height())));
    // The part of the card on screen is the viewport rectangle intersected with the card's global
    // rectangle.
    const QRect visibleCard = seen & QRect(card->mapToGlobal(QPoint(0, 0)), card->size());
    // The window centre may sit up to 2 pixels off the visible card's centre, which allows for
    // rounding.
    QVERIFY((window.center() - visibleCard.center()).manhattanLength() <= 2);
    // The window must also fit within the screen's available area.
    QVERIFY(encryption->screen()->availableGeometry().contains(window));
    // Closed here so the window does not outlive the test's application.
    encryption->close();
}

QUILLANE_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
