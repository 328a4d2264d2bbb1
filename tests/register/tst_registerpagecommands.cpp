// The register page's file commands and help, through the real page.
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "register/PageRecoveryFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageRecovery.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "statements/ReconciliationRecord.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;

namespace {

// The Documents folder under the test home. init empties and recreates it, so default names such
// as CurrentPage.cbk only find files the running test wrote itself.
QString documents()
{
    return test::homePath() + "/Documents";
}

// Returns the page's fields 1 to kFieldCount in order, so entry i holds field i+1; for example
// saved[224] is field 225. Tests compare two whole snapshots to show that a command changed no
// field.
QStringList pageTexts(const frmCheck2 &page)
{
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(page.fieldText(field));
    return texts;
}

// Every field holds something of its own; amounts make balances to recompute.
void fillPage(frmCheck2 &page)
{
    // Every field first gets leading spaces and a CR LF inside its text, so a save and open round
    // trip has to keep whitespace and line breaks exactly as they were.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        page.setFieldText(field, QStringLiteral("  text %1\r\nline").arg(field));
    // Field 1 is the starting balance. With row 1's payment of 1.5 below, the recomputed balance
    // is 1000 - 1.5 = 998.5, which the first test reads back from field 10.
    page.setFieldText(1, "1000");
    // Rows not divisible by 3 get a payment of row * 1.5, and rows divisible by 4 get a deposit
    // equal to the row number. Each change makes the page recompute its balances while it is being
    // filled.
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        page.setFieldText(
            row, RegisterGrid::Column::Payment, row % 3 ? QString::number(row * 1.5) : QString());
        page.setFieldText(row, RegisterGrid::Column::Deposit, row % 4 ? QString() : QString::number(row));
    }
}

// Builds a set whose k-th name key holds k as text, for k from 1 to count. With 225 entries, an
// opened page shows each field's own number, which later tests use to prove that a load happened.
NamedFieldSet numberedSet(int count)
{
    NamedFieldSet set;
    for (int k = 1; k <= count; ++k)
        set.write(NamedFieldSet::nameKey(k), QString::number(k));
    return set;
}

// The fields that Save this page when Full empties: every field up to 219 except 200. Field 200
// and fields 220 and above keep their text, so 219 is cleared and 220 is kept.
bool clearedField(int field)
{
    return field <= 219 && field != 200;
}

// Pixels dark enough to be text, inside a widget's frame, as the page shows it.
int inkPixelsOnPage(frmCheck2 &page, QWidget *field)
{
    const QImage image = page.grab(field->geometry()).toImage();
    int count = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

// Counts the pixels in the page area that exactly match the given colour. A count of 0 means the
// area shows none of it; the undo bar test uses this to tell whether the bar is drawn.
int pixelsOnPage(frmCheck2 &page, const QRect &area, const QColor &colour)
{
    const QImage image = page.grab(area).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Focus is set first so the key clicks take the same path as real typing, including the field's
// own undo history and the page's tracking of edits.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

} // namespace

// Each test gets a fresh page and a fresh message box answerer from init. cleanup fails the test
// if any scripted file dialog answer or message box answer was left unused or unexpected.
class TestRegisterPageCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveAsClearOpenRestoresEveryField();
    void openOfAnotherKindChangesNoField_data();
    void openOfAnotherKindChangesNoField();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void failedSaveShowsWhyAndClearsNothing_data();
    void failedSaveShowsWhyAndClearsNothing();
    void saveWhenFullCarriesTheLastBalance();
    void saveWhenFullWithEmptyLastBalance();
    void saveWhenFullTakesTheClearedMarksAlong_data();
    void saveWhenFullTakesTheClearedMarksAlong();
    void clearByMouseRestoresThePreviousCarry();
    void pressReleasedOutsideClearOnlyRestores();
    void escapeInAnyCellClears();
    void clearingIsUndoable_data();
    void clearingIsUndoable();
    void anEditEndsTheUndoOfAClear();
    void lastBalanceShowsOnASecondPage();
    void helpTexts();
    void runOpenCommandIsFileOpen();
    void openedPageRecomputesAndTheFileStays();
    void recoveredCaptionFollowsThePage_data();
    void recoveredCaptionFollowsThePage();
    void openOverTypingAsksFirst_data();
    void openOverTypingAsksFirst();
    void fieldsTakeNoMoreThanAPageHolds_data();
    void fieldsTakeNoMoreThanAPageHolds();

private:
    // Recreated for every test. cleanup destroys it before the leftover-answer checks, so anything
    // the page does while closing still counts toward those checks.
    std::unique_ptr<frmCheck2> m_page;
    // Answers message boxes from a queue. seen() records each box with its title, icon and text,
    // and cleanup requires unexpected() to be empty.
    std::unique_ptr<test::MessageBoxAnswerer> m_boxes;
};

void TestRegisterPageCommands::init()
{
    // The folder is removed and recreated so that no file from an earlier test can satisfy an
    // Open, a default name or a folder listing.
    QDir(documents()).removeRecursively();
    QVERIFY(QDir().mkpath(documents()));
    // The answerer exists before the page is built, so it is in place for every box the page can
    // show from construction onwards.
    m_boxes = std::make_unique<test::MessageBoxAnswerer>();
    m_page = std::make_unique<frmCheck2>();
}

void TestRegisterPageCommands::cleanup()
{
    // The page goes first, then both queues must be empty. A leftover scripted dialog answer means
    // a file dialog the test expected never opened.
    m_page.reset();
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    QVERIFY(m_boxes->unexpected().isEmpty());
    m_boxes.reset();
}

// Save As, Clear and Open run in turn through the real menu items and button, and the test checks
// the page after each step. The saved snapshot is what both the file and the reopened page must
// match field for field.
void TestRegisterPageCommands::saveAsClearOpenRestoresEveryField()
{
    frmCheck2 &page = *m_page;
    fillPage(page);
    const QStringList saved = pageTexts(page);
    QCOMPARE(page.fieldText(10), QString("998.5")); // recomputed while filling

    // Accepts the next file dialog with its preset name. lastRequest() then shows what the dialog
    // was offered: save mode, the name, the title and the filter.
    CommonDialog::acceptNext(); // "CurrentPage" as offered
    page.mnuSave->trigger();
    const CommonDialog::Request request = CommonDialog::lastRequest();
    QCOMPARE(request.save, true);
    QCOMPARE(request.fileName, QString("CurrentPage"));
    QCOMPARE(request.title, QString("Save cbk (Checkbook) files only"));
    // The filter is a single string of description and pattern pairs separated by pipes.
    QCOMPARE(
        request.filter, QString("Checkbook files (*.cbk)|*.cbk|text files (*.Doc)|*.Doc|All files(*.*)|*.*"));
    QCOMPARE(pageTexts(page), saved);
    // The accepted name had no extension, so the save added .cbk.
    QVERIFY(QFileInfo::exists(documents() + "/CurrentPage.cbk"));

    // Command11 is the Clear button. It empties field 1 at once but leaves field 225, which is why
    // the last field is compared with the snapshot.
    page.Command11->click();
    QCOMPARE(page.fieldText(1), QString());
    QCOMPARE(page.fieldText(225), saved[224]);

    // The Open preset differs in case from the saved name; it still finds it.
    QSignalSpy caption(&page, &FramePage::frameCaptionRequested);
    CommonDialog::acceptNext();
    page.mnuOpen->trigger();
    QCOMPARE(CommonDialog::lastRequest().fileName, QString("Currentpage.cbk"));
    QCOMPARE(CommonDialog::lastRequest().title, QString("CheckBook files only"));
    QCOMPARE(CommonDialog::lastRequest().filter,
        QString("CheckBook files (*.cbk)|*.cbk|text files (*.txt)|*.txt|All files(*.*)|*.*"));
    QCOMPARE(pageTexts(page), saved);
    QCOMPARE(caption.size(), 1);
    // The caption names the file as it was saved, CurrentPage.cbk, not as the Open dialog's preset
    // spelled it.
    QCOMPARE(caption.first().first().toString(), documents() + "/CurrentPage.cbk");
}

// Each row gives a file name, the bytes written under it, and the exact warning text that Open
// must show. Empty content means no file is written at all.
void TestRegisterPageCommands::openOfAnotherKindChangesNoField_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("card file") << "cards.ccf" << numberedSet(160).toBytes()
                               << "cards.ccf is not a Quillane page.";
    QTest::newRow("calibration file") << "offset.cal" << numberedSet(1).toBytes()
                                      << "offset.cal is not a Quillane page.";
    QTest::newRow("text file") << "notes.txt" << QByteArray("Name1=5\r\n") << "notes.txt is not a Quillane page.";
    QTest::newRow("CSV named as a page") << "bank.cbk" << QByteArray("Date,Payee,Amount\r\n2026-03-01,Rent,-900\r\n")
                                         << "bank.cbk is not a Quillane page.";
    // A header followed by 200 filler bytes, stored under the Open dialog's default name, so the
    // refusal cannot come from a missing file.
    QByteArray encrypted("QLNCRYPT\x02\x01");
    encrypted.append(200, '\x5a');
    QTest::newRow("encrypted file") << "Currentpage.cbk" << encrypted << "Currentpage.cbk is not a Quillane page.";
    QTest::newRow("missing file") << "Nothing.cbk" << QByteArray()
                                  << "Nothing.cbk could not be opened.\r\n\r\nNo such file.";

    // Putting a 200000-character value in one entry makes the encoded page far longer than the
    // stated limit. The expected message formats the actual byte count with US English grouping,
    // so 1234567 would read 1,234,567.
    NamedFieldSet big = numberedSet(225);
    big.write("Name223", QString(200000, QChar('h')));
    const QByteArray bigBytes = FieldFileFormat::encode(big);
    QTest::newRow("page larger than any page")
        << "Big.cbk" << bigBytes
        << QStringLiteral("Big.cbk could not be opened.\r\n\r\nThe file is %1 bytes long; no file of this kind is "
                          "longer than 82,459 bytes.")
               .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(bigBytes.size())));
    // Row 3's description is set one character past the 300 the message names. The refusal has to
    // give both the row and the length.
    NamedFieldSet longDescription = numberedSet(225);
    longDescription.write(RegisterGrid::keyName(RegisterGrid::field(3, RegisterGrid::Column::Description)),
        QString(301, QChar('d')));
    QTest::newRow("description longer than a page holds")
        << "Long.cbk" << FieldFileFormat::encode(longDescription)
        << "Long.cbk could not be opened.\r\n\r\nRow 3's description is 301 characters long; a page holds at "
           "most 300 there. The file is left as it is.";
}

void TestRegisterPageCommands::openOfAnotherKindChangesNoField()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    const QString path = documents() + "/" + file;
    // The file is written only when content is non-empty, so the missing-file row has nothing at
    // its path.
    if (!content.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    fillPage(*m_page);
    const QStringList before = pageTexts(*m_page);
    QSignalSpy caption(m_page.get(), &FramePage::frameCaptionRequested);

    // Together with the caption spy, this shows that a failed Open neither renames the frame nor
    // reports a file opened.
    QSignalSpy opened(m_page.get(), &frmCheck2::fileOpenedOrSaved);

    // A failed Open says why and changes nothing, the caption naming the
    // page's file included.
    m_boxes->answerNext();
    CommonDialog::answerNextWith(path);
    m_page->mnuOpen->trigger();
    QCOMPARE(pageTexts(*m_page), before);
    QCOMPARE(caption.size(), 0);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(m_boxes->seen().size(), 1);
    QFETCH(QString, message);
    QCOMPARE(m_boxes->seen()[0].text, message);
    QCOMPARE(m_boxes->seen()[0].icon, QMessageBox::Warning);
    QCOMPARE(m_boxes->seen()[0].title, QStringLiteral("1.Quillane"));
    // A failed Open leaves the file system as it was: files that were written still exist, and
    // nothing is created for the missing one.
    QCOMPARE(QFileInfo::exists(path), !content.isEmpty());
}

// The three commands that each start with a file dialog. The test cancels that dialog.
void TestRegisterPageCommands::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Open") << "open";
    QTest::newRow("Save As") << "save";
    QTest::newRow("Save this page when Full") << "full";
}

void TestRegisterPageCommands::cancelChangesNothing()
{
    QFETCH(QString, command);
    frmCheck2 &page = *m_page;
    fillPage(page);
    // A valid 225-entry page is stored under the Open preset, so a cancelled Open could have read
    // a real file. The final listing also shows that no save happened.
    QFile existing(documents() + "/Currentpage.cbk");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    QVERIFY(existing.write(numberedSet(225).toBytes()) > 0);
    existing.close();
    const QStringList before = pageTexts(page);
    QSignalSpy caption(&page, &FramePage::frameCaptionRequested);

    // The next file dialog is cancelled. Command10, triggered by the last branch, is Save this
    // page when Full.
    CommonDialog::cancelNext();
    if (command == "open")
        page.mnuOpen->trigger();
    else if (command == "save")
        page.mnuSave->trigger();
    else
        page.Command10->click();
    // Save As and Save when Full ask through a save dialog; Open asks through an open dialog.
    QCOMPARE(CommonDialog::lastRequest().save, command != "open");
    QCOMPARE(pageTexts(page), before);
    QCOMPARE(caption.size(), 0);
    // Timer2 running would mean a balance carry was scheduled. The check on field 219 shows it was
    // not hidden. A cancel must start neither.
    QVERIFY(!page.Timer2->isActive());
    QVERIFY(!page.field(219)->isHidden());
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList { "Currentpage.cbk" });
}

// The reason column is the system error text for each target. The target path is relative to
// Documents.
void TestRegisterPageCommands::failedSaveShowsWhyAndClearsNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Save As, missing folder") << "save"
                                             << "missing/CurrentPage.cbk"
                                             << "No such file or directory";
    QTest::newRow("when Full, missing folder") << "full"
                                               << "missing/OldPage1.cbk"
                                               << "No such file or directory";
    QTest::newRow("when Full, name is a folder") << "full"
                                                 << "folder.cbk"
                                                 << "Filename refers to a directory";
}

void TestRegisterPageCommands::failedSaveShowsWhyAndClearsNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    frmCheck2 &page = *m_page;
    // folder.cbk is created as a directory, so the third row's save target is a folder.
    QVERIFY(QDir(documents()).mkdir("folder.cbk"));
    fillPage(page);
    const QStringList before = pageTexts(page);

    // Accepts the warning box with OK. The file dialog then returns a path that cannot be written.
    m_boxes->answerNext(QMessageBox::Ok);
    CommonDialog::answerNextWith(documents() + "/" + target);
    if (command == "save")
        page.mnuSave->trigger();
    else
        page.Command10->click();

    QCOMPARE(m_boxes->seen().size(), 1);
    const test::MessageBoxAnswerer::Seen box = m_boxes->seen().first();
    QCOMPARE(box.title, QString("1.Quillane"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The expected text is the quoted full path, a blank line, then the reason.
    QCOMPARE(box.text,
        QString("The page could not be saved as \"%1\".\r\n\r\n%2").arg(documents() + "/" + target, reason));
    // After a failed save the page is unchanged and no carry is scheduled, so the full page is not
    // lost.
    QCOMPARE(pageTexts(page), before);
    QVERIFY(!page.Timer2->isActive());
    QVERIFY(!page.field(219)->isHidden());
}

void TestRegisterPageCommands::saveWhenFullCarriesTheLastBalance()
{
    frmCheck2 &page = *m_page;
    // Row 31's balance becomes 500 + 12.3 = 512.3. That is the value the new page is expected to
    // start from.
    page.setFieldText(212, "500"); // row 30's balance
    page.setFieldText(217, "12.3"); // row 31's deposit
    QCOMPARE(page.fieldText(219), QString("512.3"));
    const QStringList full = pageTexts(page);

    // Accepts the preset OldPage1, which is saved as OldPage1.cbk in Documents.
    CommonDialog::acceptNext(); // "OldPage1" as offered
    page.Command10->click();
    QCOMPARE(CommonDialog::lastRequest().fileName, QString("OldPage1"));

    const FieldFileLoadResult file = NamedFieldFile::load(documents() + "/OldPage1.cbk");
    QVERIFY(file.ok());
    QCOMPARE(file.set()->size(), 225);
    // The file holds every field as the page was before the clear. The page keeps only the fields
    // that clearedField leaves alone.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field) {
        QCOMPARE(file.set()->read(RegisterGrid::keyName(field)), std::optional<QString>(full[field - 1]));
        QCOMPARE(page.fieldText(field), clearedField(field) ? QString() : full[field - 1]);
    }
    QVERIFY(!page.field(219)->isHidden());

    // QTRY is needed because the carry arrives later, from Timer2. It then writes 512.3 to field 1
    // and to Label2.
    QTRY_COMPARE(page.fieldText(1), QString("512.3"));
    QCOMPARE(page.Label1->text(), QString("Last Balance"));
    QCOMPARE(page.Label2->text(), QString("512.3"));
    QCOMPARE(page.Label3->text(), QString());

    // Saved after the carry, the last balance is the new page's start; row
    // 31's balance was emptied with the page.
    CommonDialog::answerNextWith("after-carry");
    page.mnuSave->trigger();
    const FieldFileLoadResult after = NamedFieldFile::load(documents() + "/after-carry.cbk");
    // The key is written even when the field is empty, so the read returns an empty string rather
    // than no value.
    QCOMPARE(after.set()->read("Name219"), std::optional<QString>(""));
    QCOMPARE(after.set()->read("Name1"), std::optional<QString>("512.3"));
}

void TestRegisterPageCommands::saveWhenFullWithEmptyLastBalance()
{
    frmCheck2 &page = *m_page;
    // The labels are set as an earlier carry would leave them. The text in Label3 has to survive
    // the next carry.
    page.Label1->setText("Last Balance");
    page.Label3->setText("x");
    // With no starting balance, 3 in field 5 gives row 1 the balance -3, which is what ends up
    // carried into field 1.
    page.setFieldText(5, "3");
    CommonDialog::acceptNext();
    page.Command10->click();
    // The clear is immediate. The carry follows once Timer2 stops.
    QCOMPARE(page.fieldText(5), QString());
    QTRY_VERIFY(!page.Timer2->isActive());
    // Row 31 is empty, row 1 is the lowest row with a balance: it is carried.
    QCOMPARE(page.fieldText(1), QString("-3"));
    QCOMPARE(page.Label1->text(), QString("Last Balance"));
    QCOMPARE(page.Label2->text(), QString("-3"));
    QCOMPARE(page.Label3->text(), QString("x"));
}

void TestRegisterPageCommands::clearByMouseRestoresThePreviousCarry()
{
    frmCheck2 &page = *m_page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Stands for the balance an earlier carry left in Label2.
    page.Label2->setText("80"); // left by an earlier carry
    page.setFieldText(1, "5");
    page.setFieldText(2, "check");
    QWidget *button = page.Command11;
    // The click goes through the window at the button's centre, so the press and the release both
    // pass through the page's mouse handling.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, button->mapTo(&page, button->rect().center()));
    QCOMPARE(page.fieldText(2), QString());
    // Right after the clear, field 1 shows the earlier carry of 80. The new carry replaces it once
    // Timer2 has run.
    QCOMPARE(page.fieldText(1), QString("80"));
    QTRY_VERIFY(!page.Timer2->isActive());
    // No row shows a balance: the page's starting balance is its last one.
    QCOMPARE(page.fieldText(1), QString("5"));
    QCOMPARE(page.Label2->text(), QString("5"));
}

void TestRegisterPageCommands::pressReleasedOutsideClearOnlyRestores()
{
    frmCheck2 &page = *m_page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.Label2->setText("80");
    page.setFieldText(1, "5");
    page.setFieldText(2, "check");
    QWidget *button = page.Command11;
    QTest::mousePress(page.windowHandle(), Qt::LeftButton, {}, button->mapTo(&page, button->rect().center()));
    // The release lands 20 pixels above and to the left of the button. The press alone has already
    // put 80 in field 1; with no release on the button, nothing is cleared and no carry is
    // scheduled.
    QTest::mouseRelease(page.windowHandle(), Qt::LeftButton, {}, button->mapTo(&page, QPoint(-20, -20)));
    QCOMPARE(page.fieldText(2), QString("check"));
    QCOMPARE(page.fieldText(1), QString("80"));
    QVERIFY(!page.Timer2->isActive());
}

void TestRegisterPageCommands::escapeInAnyCellClears()
{
    frmCheck2 &page = *m_page;
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Fields 2 and 218 are refilled before every Escape, so each of the kFieldCount fields is
    // tested on its own. VERIFY2 names the field that failed.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field) {
        page.setFieldText(2, "check");
        page.setFieldText(218, "+");
        page.field(field)->setFocus();
        QTest::keyClick(page.field(field), Qt::Key_Escape);
        QVERIFY2(page.fieldText(2).isEmpty() && page.fieldText(218).isEmpty(),
            qPrintable(RegisterGrid::fieldName(field)));
    }
}

// The four ways of clearing a page. Each one must be reversible by a single Ctrl+Z.
void TestRegisterPageCommands::clearingIsUndoable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Escape twice") << "escape twice";
    QTest::newRow("Clear by mouse") << "mouse";
    QTest::newRow("Save this page when Full") << "full";
}

void TestRegisterPageCommands::clearingIsUndoable()
{
    QFETCH(QString, how);
    frmCheck2 &page = *m_page;
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    fillPage(page);
    page.Label1->setText("Last Balance");
    page.Label2->setText("77");
    // The undo bar is found by its object name. Its window colour is what pixelsOnPage looks for,
    // and the count must be 0 before any clear.
    QWidget *bar = page.findChild<QWidget *>("clearedBar");
    QVERIFY(bar);
    const QRect barArea = bar->geometry();
    const QColor barColour = bar->palette().color(QPalette::Window);
    QCOMPARE(pixelsOnPage(page, barArea, barColour), 0);
    // Typed by keys so the field's own undo history has an entry. The snapshot taken next includes
    // the "!".
    typeInto(page.field(4), "!"); // row 1's description, by keys
    const QStringList before = pageTexts(page);

    QWidget *description = page.field(4);
    if (how.startsWith("escape")) {
        QTest::keyClick(description, Qt::Key_Escape);
        // The second Escape goes to whichever widget has focus after the first. One undo must
        // still bring back the page as it was before the first Escape.
        if (how == "escape twice")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (how == "mouse") {
        QWidget *button = page.Command11;
        QTest::mouseClick(
            page.windowHandle(), Qt::LeftButton, {}, button->mapTo(&page, button->rect().center()));
    } else {
        CommonDialog::acceptNext();
        page.Command10->click();
    }
    QCOMPARE(page.fieldText(4), QString());
    QTRY_VERIFY(!page.Timer2->isActive()); // the carry has come
    // More than half of the bar's area in its own colour means the bar is actually drawn, not just
    // present as a widget.
    QVERIFY(pixelsOnPage(page, barArea, barColour) > barArea.width() * barArea.height() / 2);
    QCOMPARE(bar->property("text").toString(), QString("Page cleared. Undo (Ctrl+Z)"));

    // Sent to whichever widget has focus. It must restore every field and both labels, hide the
    // bar, and leave no carry pending.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pageTexts(page), before);
    QCOMPARE(page.Label1->text(), QString("Last Balance"));
    QCOMPARE(page.Label2->text(), QString("77"));
    QCOMPARE(pixelsOnPage(page, barArea, barColour), 0);
    QVERIFY(!page.Timer2->isActive());
}

void TestRegisterPageCommands::anEditEndsTheUndoOfAClear()
{
    frmCheck2 &page = *m_page;
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Typing and then pressing Escape clears the page and shows the undo bar.
    typeInto(page.field(2), "101");
    typeInto(page.field(4), "rent");
    QTest::keyClick(page.field(4), Qt::Key_Escape);
    QVERIFY(page.findChild<QWidget *>("clearedBar")->isVisible());

    // A new edit hides the bar. After that, Ctrl+Z undoes only the 7 in field 2 and does not bring
    // back "101" or "rent".
    typeInto(page.field(2), "7");
    QVERIFY(!page.findChild<QWidget *>("clearedBar")->isVisible());
    // Ctrl+Z is the field's own again: it takes back the 7 only.
    QTest::keyClick(page.field(2), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page.fieldText(2), QString());
    QCOMPARE(page.fieldText(4), QString());
}

void TestRegisterPageCommands::lastBalanceShowsOnASecondPage()
{
    frmCheck2 &page = *m_page;
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Typed by keys, these give row 31 a balance of 512.3, which Save when Full carries to field 1
    // of the new page.
    typeInto(page.field(212), "500"); // row 30's balance
    typeInto(page.field(217), "12.3"); // row 31's deposit
    CommonDialog::acceptNext();
    page.Command10->click();
    QTRY_COMPARE(page.fieldText(1), QString("512.3"));

    QWidget *lastBalance = page.field(219);
    // Field 219, row 31's balance, is empty on the new page, so it shows no ink.
    QCOMPARE(inkPixelsOnPage(page, lastBalance), 0);
    // The payment of 2.3 makes field 219 hold 512.3 - 2.3 = 510, and it is now drawn.
    typeInto(page.field(216), "2.3"); // row 31's payment on the second page
    QCOMPARE(page.fieldText(219), QString("510"));
    QVERIFY(inkPixelsOnPage(page, lastBalance) > 0);

    // And on a third page, after a plain Clear.
    QTest::keyClick(page.field(216), Qt::Key_Escape);
    QTRY_COMPARE(page.fieldText(1), QString("510"));
    typeInto(page.field(217), "1");
    QVERIFY(inkPixelsOnPage(page, lastBalance) > 0);
}

void TestRegisterPageCommands::helpTexts()
{
    frmCheck2 &page = *m_page;
    // activate() fills Label4 with the page's help text.
    page.activate();
    QCOMPARE(page.Label4->text(),
        QString(
            "Always save this page as Currentpage.cbk. Use the Menu Bar, File, Save As. Use The Default, it "
            "will default the name currentpage for you, just click OK. If you fill this page up, you can "
            "save "
            "the pages as Oldpage1...Oldpage2...or whatever name you want to call them. For this Save, use "
            "the command button at the bottom right screen. This will give a default name of Oldpage1. You "
            "can use that name or pick your own name for old pages."));

    // The Help item shows a box with no icon, accepted here with OK.
    m_boxes->answerNext(QMessageBox::Ok);
    page.mnuHelp->trigger();
    QCOMPARE(m_boxes->seen().size(), 1);
    QCOMPARE(m_boxes->seen().first().title, QString("1.Quillane"));
    QCOMPARE(m_boxes->seen().first().icon, QMessageBox::NoIcon);
    QCOMPARE(m_boxes->seen().first().text,
        QString(
            " 1. If this does not print good, your print settings might have to be changed. Best results "
            "are on a Laser Printer with a good Toner Cartridge.\r\n\r\n2. It would be a good idea to save "
            "your Foldwright to your flash Drive so it will be with you all the time. Also, if your "
            "Harddrive crashes, you will still have your Foldwright."));
}

void TestRegisterPageCommands::saveWhenFullTakesTheClearedMarksAlong_data()
{
    // A path relative to Documents. The second row saves into a subfolder.
    QTest::addColumn<QString>("savedAs"); // where the full page goes
    QTest::addColumn<QString>("markedPage"); // the page the record names afterwards
    QTest::newRow("beside the page") << "OldPage1" << "OldPage1.cbk";
    QTest::newRow("in another folder: the marks stay") << "elsewhere/OldPage1" << "CurrentPage.cbk";
}

// A page reconciled as CurrentPage.cbk is filed away as OldPage1.cbk: its
// cleared rows are recorded under the file they now sit in, so the fresh
// page that goes on in CurrentPage.cbk is not taken for them.
void TestRegisterPageCommands::saveWhenFullTakesTheClearedMarksAlong()
{
    QFETCH(QString, savedAs);
    QFETCH(QString, markedPage);
    QVERIFY(QDir().mkpath(documents() + "/elsewhere"));
    frmCheck2 &page = *m_page;
    page.setFieldText(1, "1000");
    page.setFieldText(RegisterGrid::field(1, RegisterGrid::Column::CheckNo), "101");
    page.setFieldText(RegisterGrid::field(1, RegisterGrid::Column::Date), "3/2/2026");
    page.setFieldText(RegisterGrid::field(1, RegisterGrid::Column::Description), "Grocer");
    page.setFieldText(RegisterGrid::field(1, RegisterGrid::Column::Payment), "86.42");
    // The page is saved as CurrentPage.cbk first, so the record's cleared entry names a page that
    // exists on disk.
    CommonDialog::answerNextWith(documents() + "/CurrentPage.cbk");
    page.mnuSave->trigger();

    Reconciliation march;
    march.statementFile = "March.qif";
    march.periodStart = QDate(2026, 3, 1);
    march.periodEnd = QDate(2026, 3, 31);
    march.finished = QDate(2026, 4, 2);
    // One cleared entry: the page file, row 1, the date, an amount of -86.42 (8642 units at two
    // decimals, matching row 1's payment), and check 101.
    march.cleared = {{"CurrentPage.cbk", 1, QDate(2026, 3, 2), Decimal::fromUnits(-8642, 2), "101", {}}};
    // append reports success with an empty error string.
    QCOMPARE(ReconciliationRecord::append(documents(), march), QString());

    CommonDialog::answerNextWith(documents() + "/" + savedAs);
    page.Command10->click();
    QVERIFY(QFile::exists(documents() + "/" + savedAs + ".cbk"));
    QString error;
    const QVector<Reconciliation> record = ReconciliationRecord::load(documents(), &error);
    QCOMPARE(error, QString());
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.first().cleared.size(), 1);
    // The entry follows the full page to OldPage1.cbk only when it was saved beside
    // CurrentPage.cbk. When saved in another folder, the entry still names CurrentPage.cbk.
    QCOMPARE(record.first().cleared.first().pageFile, markedPage);
    QCOMPARE(record.first().cleared.first().row, 1);
}

void TestRegisterPageCommands::runOpenCommandIsFileOpen()
{
    NamedFieldSet set = numberedSet(225);
    set.write("Name1", "42");
    // Saved under the Open preset. Field 1 is then set to 42 and field 225 keeps "225", showing
    // that the whole file was loaded.
    QVERIFY(NamedFieldFile::save(set, documents() + "/Currentpage.cbk").ok());
    CommonDialog::acceptNext();
    // runOpenCommand goes through the same dialog as File, Open, so accepting the preset opens
    // Currentpage.cbk.
    m_page->runOpenCommand();
    QCOMPARE(m_page->fieldText(1), QString("42"));
    QCOMPARE(m_page->fieldText(225), QString("225"));
}

void TestRegisterPageCommands::openedPageRecomputesAndTheFileStays()
{
    // Saved when "1,250.00" counted as 1 and a blank row restarted from 0.
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), QString());
    const auto write = [&set](int row, RegisterGrid::Column column, const char *text) {
        set.write(RegisterGrid::keyName(RegisterGrid::field(row, column)), QString::fromLatin1(text));
    };
    // The stored balances are stale: row 1 holds 101, as if the deposit had counted as 1, and row
    // 3 holds -10, as if the blank row 2 had restarted the balance from 0.
    set.write("Name1", "100");
    write(1, RegisterGrid::Column::Deposit, "1,250.00");
    write(1, RegisterGrid::Column::Sign, "+");
    write(1, RegisterGrid::Column::Balance, "101");
    write(3, RegisterGrid::Column::Payment, "10");
    write(3, RegisterGrid::Column::Sign, "-");
    write(3, RegisterGrid::Column::Balance, "-10");
    const QString path = documents() + "/Older.cbk";
    QVERIFY(NamedFieldFile::save(set, path).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    CommonDialog::answerNextWith(path);
    m_page->mnuOpen->trigger();
    // On open the page recomputes: 100 + 1250 = 1350 for row 1. The blank row 2 carries that on,
    // so row 3 is 1350 - 10 = 1340.
    QCOMPARE(m_page->fieldText(1, RegisterGrid::Column::Balance), QString("1350"));
    QCOMPARE(m_page->fieldText(3, RegisterGrid::Column::Balance), QString("1340"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The recomputation changes only the page. The file's bytes are identical to what was saved.
    QCOMPARE(file.readAll(), bytes);
}

void TestRegisterPageCommands::recoveredCaptionFollowsThePage_data()
{
    QTest::addColumn<QString>("command");
    // "<saved>" is replaced with the path of April.cbk when the test runs. The other rows expect
    // the plain caption with no file name.
    QTest::addColumn<QString>("caption"); // "<saved>": the file saved or opened
    QTest::newRow("Save As") << "Save As" << "<saved>";
    QTest::newRow("Open") << "Open" << "<saved>";
    QTest::newRow("Clear") << "Clear" << "Foldwright Printer";
    QTest::newRow("Save this page when Full") << "Save when Full" << "Foldwright Printer";
}

// "(recovered)" marks a page only until the page is saved, opened or begun afresh.
void TestRegisterPageCommands::recoveredCaptionFollowsThePage()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    // The recovery copy lives in a temporary folder that is removed when the test ends.
    QTemporaryDir state;
    const PageRecoveryFile copyFile(state.filePath("recovered-page.cbk"));
    fillPage(*m_page);
    const QString saved = documents() + "/April.cbk";
    // The copy holds the filled page and says it came from March.cbk. April.cbk is a separate
    // valid page for Save As and Open to use.
    QVERIFY(copyFile.write({ pageTexts(*m_page), documents() + "/March.cbk", QDateTime::currentDateTime() }).ok());
    QVERIFY(NamedFieldFile::save(numberedSet(225), saved).ok());
    auto *recovery = new RegisterPageRecovery(*m_page, copyFile);
    QSignalSpy captions(m_page.get(), &FramePage::frameCaptionRequested);
    // Choosing Restore makes offerLeftCopy return true and marks the caption "(recovered)".
    m_boxes->answerNextWithButton("Restore");
    QVERIFY(recovery->offerLeftCopy());
    QCOMPARE(captions.last().first().toString(), documents() + "/March.cbk (recovered)");

    if (command == "Save As") {
        CommonDialog::answerNextWith(saved);
        m_page->mnuSave->trigger();
    } else if (command == "Open") {
        // A restored page is typing no file holds: the open asks first.
        m_boxes->answerNextWithButton("Discard");
        CommonDialog::answerNextWith(saved);
        m_page->mnuOpen->trigger();
    } else if (command == "Clear") {
        QTest::mouseClick(m_page->Command11, Qt::LeftButton);
    } else {
        CommonDialog::answerNextWith(saved);
        QTest::mouseClick(m_page->Command10, Qt::LeftButton);
    }
    const QString expected = caption == "<saved>" ? saved : caption;
    QTRY_COMPARE(captions.last().first().toString(), expected);
    // Waits 50 ms and checks again, so a late caption change that brings back the mark would fail
    // the test.
    QTest::qWait(50); // nothing puts the mark back
    QCOMPARE(captions.last().first().toString(), expected);
}

void TestRegisterPageCommands::openOverTypingAsksFirst_data()
{
    QTest::addColumn<bool>("typed");
    // The button column gives the answer to the save question. The opened column says whether
    // April.cbk replaced the typing.
    QTest::addColumn<QString>("button"); // empty: no question expected
    QTest::addColumn<bool>("opened");
    QTest::newRow("nothing typed: no question") << false << "" << true;
    QTest::newRow("typed, Cancel keeps the typing") << true << "Cancel" << false;
    QTest::newRow("typed, Discard opens") << true << "Discard" << true;
}

void TestRegisterPageCommands::openOverTypingAsksFirst()
{
    QFETCH(bool, typed);
    QFETCH(QString, button);
    QFETCH(bool, opened);
    QTemporaryDir state;
    // Attaching recovery to the page makes it track typing. Its copy file sits in the temporary
    // folder.
    new RegisterPageRecovery(*m_page, PageRecoveryFile(state.filePath("copy.cbk")));
    const QString other = documents() + "/April.cbk";
    QVERIFY(NamedFieldFile::save(numberedSet(225), other).ok());
    const int description = RegisterGrid::field(1, RegisterGrid::Column::Description);
    if (typed) {
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        // Typed through real focus and key events, so the page sees the text as user typing.
        QTest::mouseClick(m_page->field(description), Qt::LeftButton);
        QTRY_VERIFY(m_page->field(description)->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "Typed");
    }
    if (!button.isEmpty())
        m_boxes->answerNextWithButton(button);
    CommonDialog::answerNextWith(other);
    m_page->mnuOpen->trigger();
    // The question is asked only when something was typed. Its text names the file that will
    // replace the page.
    QCOMPARE(m_boxes->seen().size(), button.isEmpty() ? 0 : 1);
    if (!button.isEmpty())
        QCOMPARE(m_boxes->seen().at(0).text, QStringLiteral("Save changes to the page before April.cbk replaces it?"));
    // When the file opened, the description holds the set's value for that field, which is the
    // field's own number.
    QCOMPARE(m_page->fieldText(description), opened ? QString::number(description) : QStringLiteral("Typed"));
}

void TestRegisterPageCommands::fieldsTakeNoMoreThanAPageHolds_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("paste"); // else typed at the end of the field
    QTest::addColumn<QString>("expected");

    using Column = RegisterGrid::Column;
    // For each field, an input far past its limit is pasted over the selected text. Only what fits
    // is kept: 40 sevens become 16.
    QTest::newRow("check number, pasted") << RegisterGrid::field(4, Column::CheckNo) << QString(40, QChar('7'))
                                          << true << QString(16, QChar('7'));
    QTest::newRow("date, pasted") << RegisterGrid::field(4, Column::Date) << QString(90, QChar('1')) << true
                                  << QString(40, QChar('1'));
    // The limit counts characters, so 1000 copies of a non-ASCII character become 300 characters.
    QTest::newRow("description, pasted") << RegisterGrid::field(4, Column::Description)
                                         << QString(1000, QChar(0x20AC)) << true << QString(300, QChar(0x20AC));
    QTest::newRow("payment, pasted") << RegisterGrid::field(4, Column::Payment) << QString(70, QChar('5')) << true
                                     << QString(32, QChar('5'));
    QTest::newRow("starting balance, pasted") << 1 << QString(70, QChar('4')) << true << QString(32, QChar('4'));
    QTest::newRow("balance heading, pasted") << 220 << QString(500, QChar('b')) << true << QString(100, QChar('b'));
    // Saved with CR LF: each line break counts two.
    const QString lines = QString("line\n").repeated(600);
    QTest::newRow("multi-line heading, pasted lines")
        << 223 << lines << true << QString("line\r\n").repeated(333) + "li";
    // 1999 characters plus a break that saves as two would reach 2001. So the break and the "y"
    // after it are dropped, leaving 1999.
    QTest::newRow("multi-line heading, a line break that would pass the limit")
        << 223 << QString(1999, QChar('x')) + "\ny" << true << QString(1999, QChar('x'));
    // The field is filled to 2000 by a paste. Then Ctrl+End, "more" and Return must add nothing.
    QTest::newRow("multi-line heading, typed past a full field")
        << 225 << QString(2000, QChar('t')) << false << QString(2000, QChar('t'));
}

void TestRegisterPageCommands::fieldsTakeNoMoreThanAPageHolds()
{
    QFETCH(int, field);
    QFETCH(QString, input);
    QFETCH(bool, paste);
    QFETCH(QString, expected);
    // The expected text must itself fit the field's limit, so a wrong row cannot pass with an
    // over-long result.
    QVERIFY(expected.size() <= RegisterFieldLimits::maximumLength(field));
    m_page->show();
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QWidget *widget = m_page->field(field);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    const QString before = m_page->fieldText(field);
    // Ctrl+A selects the whole field, so the paste replaces its text instead of adding to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    if (paste) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    } else {
        // The typed case fills the field by paste first, then moves to the very end and types past
        // the limit.
        QApplication::clipboard()->setText(input);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "more");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Comparing lengths first makes a mismatch report as a count rather than as two very long
    // strings.
    QCOMPARE(m_page->fieldText(field).size(), expected.size());
    QCOMPARE(m_page->fieldText(field), expected);

    // What the field holds is what a save writes and an Open takes back.
    CommonDialog::answerNextWith(documents() + "/Full.cbk");
    m_page->mnuSave->trigger();
    const FieldFileLoadResult saved = NamedFieldFile::load(documents() + "/Full.cbk");
    QVERIFY(saved.ok());
    QCOMPARE(saved.set()->read(RegisterGrid::keyName(field)), expected);

    // One undo takes the whole paste back, the part dropped with it.
    if (paste) {
        // One Ctrl+Z undoes the paste as a single step and brings back the text from before the
        // Ctrl+A.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_page->fieldText(field), before);
    }
}

QUILLANE_TEST_MAIN(TestRegisterPageCommands)
#include "tst_registerpagecommands.moc"
