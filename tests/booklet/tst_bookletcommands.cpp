/*
 * Drives the booklet and cover windows through their menu actions, slider, text box, file dialogs
 * and message boxes, with CommonDialog and MessageBoxAnswerer primed before each call that opens
 * one. Calibration offsets travel through .cal files, checked with NamedFieldFile, and through a
 * CalibrationOffset shared by two windows. Results are read from Text1, Slider1, Picture1's
 * topTwips and the caption signal once waitForPasses lets the pending timer passes run. Test files
 * go into m_dir, a temporary directory removed when the test object is destroyed.
 */
#include "BookletTestPages.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "booklet/frmCheckCover.h"
#include "fieldfile/NamedFieldFile.h"
#include "printing/WindowPrinter.h"
#include "shell/CommonDialog.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// The exact help text both the booklet and cover windows must show.
const QString kHelp
    = QStringLiteral("   If this does not print good, your print settings might have to be changed. "
                     "Best results are on a Laser Printer.");

void addVariants()
{
    // Adds the "variant" column with one shaded and one unshaded row.
    addVariantRows();
}

QString savedOffset(const QString &path)
{
    // Returns the Name1 value, or a bracketed note on failure, so QCOMPARE prints why a file does
    // not match.
    const FieldFileLoadResult loaded = NamedFieldFile::load(path);
    if (!loaded.ok())
        return QStringLiteral("<unreadable: %1>").arg(loaded.errorText());
    // The file must hold Name1 and no other key; extra keys are reported as a mismatch.
    if (loaded.set()->keys() != QStringList { QStringLiteral("Name1") })
        return QStringLiteral("<keys: %1>").arg(loaded.set()->keys().join(QLatin1Char(',')));
    return *loaded.set()->read(QStringLiteral("Name1"));
}

QStringList menuBarTexts(const FramePage *page)
{
    QStringList texts;
    for (const QAction *action : page->menuBarActions())
        texts << action->objectName() + QLatin1Char('=') + action->text();
    return texts;
}

} // namespace

class TestBookletCommands : public QObject {
    Q_OBJECT
private slots:
    void menusOfTheVariants_data();
    void menusOfTheVariants();
    void savedOffsetOpensInEitherWindow_data();
    void savedOffsetOpensInEitherWindow();
    void sharedOffsetMovesBothWindows_data();
    void sharedOffsetMovesBothWindows();
    void typedOffsetIsSavedVerbatim();
    void saveProposesCaptionOrOpenedPath();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void failedOpenKeepsOffset();
    void failedSaveIsReported();
    void printAfterTestPrintCarriesWholeHeader_data();
    void printAfterTestPrintCarriesWholeHeader();
    void helpAndNavigation_data();
    void helpAndNavigation();
    void closingUnshadedWindowEndsApplication();
    void coverWindow();

private:
    QTemporaryDir m_dir;
};

void TestBookletCommands::menusOfTheVariants_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<QStringList>("menuBar");
    QTest::newRow("shaded") << BookletVariant::Shaded
                            << QStringList { "mnuFile=&File", "mnucover=Checkbook Cover Printer",
                                   "mnunoshade=No Shading", "mnuHelp=&Help" };
    QTest::newRow("unshaded") << BookletVariant::Unshaded
                              << QStringList { "mnuFile=&File", "mnucover=Checkbook Cover Printer",
                                     "mnushade=Shaded", "mnuHelp=&Help" };
}

void TestBookletCommands::menusOfTheVariants()
{
    QFETCH(BookletVariant, variant);
    QFETCH(QStringList, menuBar);
    auto page = makeBookletPage(variant);
    QCOMPARE(menuBarTexts(page.get()), menuBar);

    QStringList items;
    // An empty shortcut leaves a trailing space in the entry, as in "mnuBack=Go Back ".
    for (const QAction *action : page->mnuFile->actions())
        items << QStringLiteral("%1=%2 %3")
                     .arg(action->objectName(), action->text(), action->shortcut().toString());
    QCOMPARE(items,
        (QStringList { "mnuBack=Go Back ", "mnuopen=Open ", "mnusave=Save As ", "mnutestPrint=Test Print ",
            "mnuPrint=&Print Ctrl+P", "mnuExit=&Exit Ctrl+E" }));
}

void TestBookletCommands::savedOffsetOpensInEitherWindow_data()
{
    addVariants();
}

void TestBookletCommands::savedOffsetOpensInEitherWindow()
{
    QFETCH(BookletVariant, variant);
    // The variant's number goes into the name, so each data row writes a file of its own.
    const QString path = m_dir.filePath(QStringLiteral("minus4-%1.cal").arg(int(variant)));
    {
        auto saving = makeBookletPage(variant);
        QVERIFY(waitForPasses(saving.get()));
        saving->Slider1->setFocus();
        // Four Down presses move Text1 to "-4" once the pass has run.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(saving->Slider1, Qt::Key_Down);
        QVERIFY(waitForPasses(saving.get()));
        QCOMPARE(saving->Text1->text(), QStringLiteral("-4"));
        // Primes the next dialog to answer with this path; lastRequest then exposes the title,
        // filter and save flag the window asked for.
        CommonDialog::answerNextWith(path);
        saving->mnusave->trigger();
        QCOMPARE(CommonDialog::lastRequest().title, QStringLiteral("Save con (Calibration) files only"));
        QCOMPARE(CommonDialog::lastRequest().filter, QStringLiteral("Calibration files (*.cal)|*.cal|"));
        QVERIFY(CommonDialog::lastRequest().save);
    }
    // Checked after the saving window is destroyed, showing the file was fully written by then.
    QCOMPARE(savedOffset(path), QStringLiteral("-4"));

    // The file is reopened in both variants, whichever variant saved it.
    for (BookletVariant opening : { BookletVariant::Shaded, BookletVariant::Unshaded }) {
        auto page = makeBookletPage(opening);
        QVERIFY(waitForPasses(page.get()));
        QSignalSpy captions(page.get(), &FramePage::frameCaptionRequested);
        CommonDialog::answerNextWith(path);
        page->mnuopen->trigger();
        QCOMPARE(CommonDialog::lastRequest().title, QStringLiteral("Open Calibration files only"));
        QCOMPARE(CommonDialog::lastRequest().filter,
            QStringLiteral("Calibration files (*.cal)|*.cal|text files (*.txt)|*.txt|All files(*.*)|*.*"));
        // Open proposes no file name.
        QCOMPARE(CommonDialog::lastRequest().fileName, QString());
        QCOMPARE(captions.size(), 1);
        // Opening asks once for the caption to show the file's absolute path.
        QCOMPARE(captions.first().first().toString(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(page->Text1->text(), QStringLiteral("-4"));
        // The restore pass is still pending right after opening; it has to run before Slider1 and
        // Picture1 follow the new text.
        QVERIFY(page->Timer3->isActive());
        QVERIFY(waitForPasses(page.get()));
        // With the offset at -4, the test expects slider value 14 and a picture top of 4055 twips.
        QCOMPARE(page->Slider1->value(), 14);
        QCOMPARE(page->Picture1->property("topTwips").toInt(), 4055);
    }
}

void TestBookletCommands::sharedOffsetMovesBothWindows_data()
{
    QTest::addColumn<BookletVariant>("variant"); // where the user acts
    QTest::addColumn<bool>("byFile"); // a .cal file opened, else the slider moved by keys
    QTest::newRow("slider in shaded") << BookletVariant::Shaded << false;
    QTest::newRow("slider in unshaded") << BookletVariant::Unshaded << false;
    QTest::newRow("file in shaded") << BookletVariant::Shaded << true;
    QTest::newRow("file in unshaded") << BookletVariant::Unshaded << true;
}

// Calibration belongs to the printer: what is set in one window, the other
// shows (and so prints) too.
void TestBookletCommands::sharedOffsetMovesBothWindows()
{
    QFETCH(BookletVariant, variant);
    QFETCH(bool, byFile);
    // makeSharingBookletPages puts the chosen variant first, so acting is the window the row names
    // and other is the opposite variant.
    const SharingBookletPages pages = makeSharingBookletPages(variant);
    BookletPage *acting = pages.first.get();
    BookletPage *other = pages.second.get();
    QVERIFY(waitForPasses(acting));
    QVERIFY(waitForPasses(other));
    // Recorded before the change, to prove the other window actually moved rather than already
    // sitting there.
    const int otherTopBefore = other->Picture1->property("topTwips").toInt();

    if (byFile) {
        NamedFieldSet calibration;
        calibration.write(QStringLiteral("Name1"), QStringLiteral("-4"));
        const QString path = m_dir.filePath(QStringLiteral("shared.cal"));
        // Writes a .cal file holding only Name1, in the form savedOffset expects.
        QVERIFY(NamedFieldFile::save(calibration, path).ok());
        CommonDialog::answerNextWith(path);
        acting->mnuopen->trigger();
    } else {
        acting->Slider1->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(acting->Slider1, Qt::Key_Down);
    }
    QVERIFY(waitForPasses(acting));
    QCOMPARE(acting->Slider1->value(), 14);
    QCOMPARE(acting->Text1->text(), QStringLiteral("-4"));

    // The other window gets its own pending pass through the shared offset and has to be waited on
    // separately.
    QVERIFY(waitForPasses(other));
    QCOMPARE(other->Slider1->value(), 14);
    QCOMPARE(other->Text1->text(), QStringLiteral("-4"));
    QCOMPARE(other->Picture1->property("topTwips").toInt(), acting->Picture1->property("topTwips").toInt());
    QVERIFY(other->Picture1->property("topTwips").toInt() > otherTopBefore);
    QCOMPARE(other->Line1->geometry().top(), acting->Line1->geometry().top());

    // A window made later starts at the printer's offset, not the centre.
    auto later = makeBookletPage(variant);
    // The window is built before it shares the offset, yet still takes up -4 instead of its own
    // starting value.
    later->shareCalibration(pages.offset.get());
    QVERIFY(waitForPasses(later.get()));
    QCOMPARE(later->Slider1->value(), 14);
    QCOMPARE(later->Text1->text(), QStringLiteral("-4"));
    QCOMPARE(later->Picture1->property("topTwips").toInt(), acting->Picture1->property("topTwips").toInt());
}

void TestBookletCommands::typedOffsetIsSavedVerbatim()
{
    auto page = makeBookletPage(BookletVariant::Shaded);
    QVERIFY(waitForPasses(page.get()));
    page->Text1->clear();
    // The leading space and the word "inch" must survive, so Save writes the text as typed without
    // parsing it.
    QTest::keyClicks(page->Text1, QStringLiteral(" +7 inch"));
    const QString path = m_dir.filePath(QStringLiteral("typed.cal"));
    CommonDialog::answerNextWith(path);
    page->saveCalibration();
    QCOMPARE(savedOffset(path), QStringLiteral(" +7 inch"));
}

void TestBookletCommands::saveProposesCaptionOrOpenedPath()
{
    auto page = makeBookletPage(BookletVariant::Unshaded);
    page->activate();
    const QString first = m_dir.filePath(QStringLiteral("first.cal"));
    CommonDialog::answerNextWith(first);
    page->saveCalibration();
    // Before any open, Save proposes the window's caption as the file name.
    QCOMPARE(CommonDialog::lastRequest().fileName, QStringLiteral("Foldwright Printer"));

    CommonDialog::answerNextWith(first);
    page->openCalibration();
    CommonDialog::answerNextWith(m_dir.filePath(QStringLiteral("second.cal")));
    page->saveCalibration();
    // After an open, Save proposes the opened file's absolute path, even though a different path
    // was then chosen.
    QCOMPARE(CommonDialog::lastRequest().fileName, QFileInfo(first).absoluteFilePath());

    // the next activation puts the window's caption back, and Save proposes it
    page->activate();
    // Cancelled, so this round only checks the proposal and writes nothing.
    CommonDialog::cancelNext();
    page->saveCalibration();
    QCOMPARE(CommonDialog::lastRequest().fileName, QStringLiteral("Foldwright Printer"));
}

void TestBookletCommands::cancelledDialogsChangeNothing_data()
{
    addVariants();
}

void TestBookletCommands::cancelledDialogsChangeNothing()
{
    QFETCH(BookletVariant, variant);
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    QSignalSpy captions(page.get(), &FramePage::frameCaptionRequested);
    // Lists the current directory's files to catch a cancelled save writing beside the program,
    // such as a file named after the caption.
    const QStringList filesBefore = QDir(QDir::currentPath()).entryList(QDir::Files);

    CommonDialog::cancelNext();
    page->mnusave->trigger();
    CommonDialog::cancelNext();
    page->mnuopen->trigger();

    QCOMPARE(captions.size(), 0);
    // A cancelled open starts no restore pass and leaves Text1 at its starting "0".
    QVERIFY(!page->Timer3->isActive());
    QCOMPARE(page->Text1->text(), QStringLiteral("0"));
    QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files), filesBefore);
    QVERIFY(!QFile::exists(QStringLiteral("Foldwright Printer")));
    // No message box appears for a cancel.
    QVERIFY(answerer.seen().isEmpty());
}

void TestBookletCommands::failedOpenKeepsOffset()
{
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(BookletVariant::Shaded);
    QVERIFY(waitForPasses(page.get()));
    page->Text1->setText(QStringLiteral("-2"));
    QSignalSpy captions(page.get(), &FramePage::frameCaptionRequested);

    const QString missing = m_dir.filePath(QStringLiteral("missing.cal"));
    CommonDialog::answerNextWith(missing);
    page->openCalibration();
    // silent: the caption names the file, the restore pass runs on the unchanged text
    QCOMPARE(captions.size(), 1);
    QCOMPARE(page->Text1->text(), QStringLiteral("-2"));
    QVERIFY(waitForPasses(page.get()));
    // With Text1 left at "-2", the test expects the restore pass to set the slider to 12.
    QCOMPARE(page->Slider1->value(), 12);
    QVERIFY(!QFile::exists(missing));
    QVERIFY(answerer.seen().isEmpty());

    // a named-field file without the offset key leaves Text1 alone too
    NamedFieldSet other;
    other.write(QStringLiteral("Name2"), QStringLiteral("5"));
    const QString otherPath = m_dir.filePath(QStringLiteral("other.cbk"));
    QVERIFY(NamedFieldFile::save(other, otherPath).ok());
    CommonDialog::answerNextWith(otherPath);
    page->openCalibration();
    // A readable file with no Name1 key leaves Text1 as it was.
    QCOMPARE(page->Text1->text(), QStringLiteral("-2"));
}

void TestBookletCommands::failedSaveIsReported()
{
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(BookletVariant::Unshaded);
    QVERIFY(waitForPasses(page.get()));
    const QString impossible = m_dir.filePath(QStringLiteral("no-such-folder/offset.cal"));
    // The warning box is answered in advance; unexpected() then confirms no other box appeared.
    answerer.answerNext(QMessageBox::Ok);
    CommonDialog::answerNextWith(impossible);
    page->saveCalibration();
    QCOMPARE(answerer.seen().size(), 1);
    // The warning names the path that could not be written.
    QVERIFY(answerer.seen().first().text.contains(impossible));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Warning);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestBookletCommands::printAfterTestPrintCarriesWholeHeader_data()
{
    addVariants();
}

void TestBookletCommands::printAfterTestPrintCarriesWholeHeader()
{
    // calibrate, then print: the top marker a test print showed stays shown,
    // and must not blank out part of the page's header on paper
    QFETCH(BookletVariant, variant);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    // The test print runs first, so its top marker is still shown when print draws the page.
    page->testPrint();
    page->print();
    QVERIFY(!page->Text3->isHidden());
    QVERIFY(!page->Picture1->isHidden());

    QImage paper(page->size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    // windowPicture records what print would send to paper; it is played onto a white page the
    // size of the window.
    painter.drawPicture(0, 0, windowPicture(page.get()));
    painter.end();
    QImage artwork(page->Picture1->size(), QImage::Format_RGB32);
    artwork.fill(Qt::white);
    // The picture box drawn by itself, as the reference for what the paper's header band must
    // show.
    page->Picture1->render(&artwork);

    // the header band, inside the cut lines that run along the picture's edges
    const QRect header(2, 2, artwork.width() - 4, 40);
    // Picture1's position maps the band from picture coordinates to page coordinates; any covered
    // pixel makes the images differ.
    QCOMPARE(paper.copy(header.translated(page->Picture1->pos())), artwork.copy(header));
}

void TestBookletCommands::helpAndNavigation_data()
{
    addVariants();
}

void TestBookletCommands::helpAndNavigation()
{
    QFETCH(BookletVariant, variant);
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(variant);
    answerer.answerNext(QMessageBox::Ok);
    page->mnuHelp->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, kHelp);
    // Both the title and the absent icon are part of what the box must show.
    QCOMPARE(answerer.seen().first().title, QStringLiteral("1.Quillane"));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::NoIcon);

    QSignalSpy back(page.get(), &BookletPage::goBackRequested);
    QSignalSpy shading(page.get(), &BookletPage::switchShadingRequested);
    QSignalSpy cover(page.get(), &BookletPage::coverRequested);
    QSignalSpy exit(page.get(), &BookletPage::exitRequested);
    // Each navigation action only emits its signal; nothing else is checked on the window.
    page->mnuBack->trigger();
    page->mnuShading->trigger();
    page->mnucover->trigger();
    // Exit by its shortcut, with the focus on a control of the window
    page->activateWindow();
    // Waits for the window to become active before sending the shortcut to one of its controls.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    page->Slider1->setFocus();
    QTest::keyClick(page->Slider1, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(back.size(), 1);
    QCOMPARE(shading.size(), 1);
    QCOMPARE(cover.size(), 1);
    QCOMPARE(exit.size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestBookletCommands::closingUnshadedWindowEndsApplication()
{
    auto shaded = makeBookletPage(BookletVariant::Shaded);
    auto unshaded = makeBookletPage(BookletVariant::Unshaded);
    QSignalSpy shadedExit(shaded.get(), &BookletPage::exitRequested);
    QSignalSpy unshadedExit(unshaded.get(), &BookletPage::exitRequested);
    // Closing the shaded window must not request exit; only closing the unshaded one does.
    shaded->close();
    unshaded->close();
    QCOMPARE(shadedExit.size(), 0);
    QCOMPARE(unshadedExit.size(), 1);
}

void TestBookletCommands::coverWindow()
{
    test::MessageBoxAnswerer answerer;
    frmCheckCover cover;
    cover.show();
    QCOMPARE(cover.objectName(), QStringLiteral("frmCheckCover"));
    QCOMPARE(cover.windowTitle(), QStringLiteral("Foldwright Cover Printer"));
    // Twips to pixels at 15 per pixel: 15270 / 15 = 1018 wide and 14580 / 15 = 972 high.
    QCOMPARE(cover.size(), QSize(15270 / 15, 14580 / 15));
    QCOMPARE(cover.Text2->toPlainText(), QStringLiteral(" Foldwright Cover Printer"));
    QVERIFY(cover.Text1->isVisible());
    QVERIFY(cover.Text1->toPlainText().startsWith(QStringLiteral(" All Printers feed paper differently, so "
                                                                 "you need to go to the Calibration Page")));
    QCOMPARE(cover.Text3->text(), QStringLiteral("Top"));
    QCOMPARE(cover.Picture1->property("leftTwips").toInt(), 1950);
    QCOMPARE(cover.Picture1->property("topTwips").toInt(), 3755);
    QVERIFY(cover.Command1->isEnabled());
    // Command1 is enabled but placed beyond the window's right edge.
    QVERIFY(cover.Command1->x() > cover.width());

    QSignalSpy captions(&cover, &FramePage::frameCaptionRequested);
    // Activation requests the caption and rewrites Text2 with a trailing ". ".
    cover.activate();
    QCOMPARE(captions.first().first().toString(), QStringLiteral("Orvalle Foldwright Cover Printer"));
    QCOMPARE(cover.Text2->toPlainText(), QStringLiteral(" Foldwright Cover Printer. "));

    QStringList menuBar = menuBarTexts(&cover);
    // The cover's menu bar holds only File and Help, with none of the booklet's shading or cover
    // entries.
    QCOMPARE(menuBar, (QStringList { "mnuFile=&File", "mnuHelp=&Help" }));
    QCOMPARE(cover.mnuBack5->text(), QStringLiteral("Go Back"));
    QCOMPARE(cover.mnuPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(cover.mnuExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

    QSignalSpy back(&cover, &frmCheckCover::goBackRequested);
    QSignalSpy exit(&cover, &frmCheckCover::exitRequested);
    cover.mnuBack5->trigger();
    // Exit through its action here; the booklet test above uses the Ctrl+E shortcut instead.
    cover.mnuExit->trigger();
    QCOMPARE(back.size(), 1);
    QCOMPARE(exit.size(), 1);

    answerer.answerNext(QMessageBox::Ok);
    cover.mnuHelp->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, kHelp);
    QVERIFY(answerer.unexpected().isEmpty());
}

QUILLANE_TEST_MAIN(TestBookletCommands)
#include "tst_bookletcommands.moc"
