// The register page and the file it belongs to: File > Save (Ctrl+S), the
// name Save As offers, and the frame caption naming the page on screen.
#include "LoggedInApplication.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

namespace {

using Column = RegisterGrid::Column;

// This folder is wiped and recreated by init, so each test sees only the files it writes.
QString documents()
{
    return quillane::test::homePath() + "/Documents";
}

// A page file with a starting balance and one row.
void writePage(const QString &path, const QString &start, const QString &description, const QString &payment)
{
    // Every field is written empty first, so the file carries each key the register expects. The
    // three given values then overwrite their fields.
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), QString());
    set.write(RegisterGrid::keyName(RegisterGrid::kStartingBalanceField), start);
    set.write(RegisterGrid::keyName(RegisterGrid::field(1, Column::Description)), description);
    set.write(RegisterGrid::keyName(RegisterGrid::field(1, Column::Payment)), payment);
    // On failure QVERIFY returns from this helper only, and the calling test carries on.
    QVERIFY(NamedFieldFile::save(set, path).ok());
}

QString savedText(const QString &path, int field)
{
    const FieldFileLoadResult file = NamedFieldFile::load(path);
    return file.ok() ? file.set()->read(RegisterGrid::keyName(field)).value_or("<none>") : "<unreadable>";
}

// Types into a field of the page the way a user does: click, then keys.
void typeInto(QWidget *field, const QString &text)
{
    // The test waits for focus before typing, so the keys land in this field. Ctrl+A selects what
    // is there, so the typed text replaces it.
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void pressCtrlS()
{
    // Ctrl+S goes to the focused widget, so the shortcut travels the way a user's keypress does.
    // Nothing focused fails the test.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
}

// Pixels that stand out from the label's background: whether it shows any text.
int textPixels(QLabel *label)
{
    // The top-left pixel is taken as the background. A pixel counts when its grey level differs
    // from that by more than 80. For example, against 240, a pixel at 30 counts, one at 200 does
    // not.
    const QImage image = label->grab().toImage();
    const int background = qGray(image.pixel(0, 0));
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += std::abs(qGray(image.pixel(x, y)) - background) > 80;
    return count;
}

} // namespace

class TestPageFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlSWritesThePagesOwnFile_data();
    void ctrlSWritesThePagesOwnFile();
    void ctrlSWithNoFileIsSaveAs();
    void ctrlSThatFailsSaysWhy();
    void saveAsOffersThePagesOwnName_data();
    void saveAsOffersThePagesOwnName();
    void captionNamesThePageAfterAnyVisit_data();
    void captionNamesThePageAfterAnyVisit();
    void lastBalanceFollowsThePageInView();

private:
    // Re-read from the navigator on each call, so it always names the current register page.
    frmCheck2 *page() const { return m_app->pages()->registerPage(); }
    QWidget *field(int row, Column column) const { return page()->field(RegisterGrid::field(row, column)); }

    std::unique_ptr<Application> m_app;
    // Created before the application and reset after it, so boxes shown while the application
    // shuts down are still caught.
    std::unique_ptr<MessageBoxAnswerer> m_boxes;
};

void TestPageFile::init()
{
    // Leftover files from an earlier run would upset the exact file lists checked below.
    QDir(documents()).removeRecursively();
    QVERIFY(QDir().mkpath(documents()));
    m_boxes = std::make_unique<MessageBoxAnswerer>();
    m_app = quillane::test::startLoggedIn();
    QVERIFY(m_app);
    // The frame must be the active window before keyboard focus and Ctrl+S can reach the page.
    QApplication::setActiveWindow(m_app->frame());
    QVERIFY(QTest::qWaitForWindowActive(m_app->frame()));
}

void TestPageFile::cleanup()
{
    m_app.reset();
    // Checked after the application is gone: every scripted dialog answer was used, and no message
    // box came up unasked.
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    QVERIFY(m_boxes->unexpected().isEmpty());
    m_boxes.reset();
}

// The same Ctrl+S behaviour is expected whichever way the page got its file.
void TestPageFile::ctrlSWritesThePagesOwnFile_data()
{
    QTest::addColumn<QString>("how"); // how the page came to its file
    QTest::newRow("opened") << "open";
    QTest::newRow("saved by Save As") << "save as";
    QTest::newRow("opened from the command line") << "command line";
}

void TestPageFile::ctrlSWritesThePagesOwnFile()
{
    QFETCH(QString, how);
    // Spaces, parentheses and a non-ASCII letter in the name check that the path is kept intact.
    const QString path = documents() + "/March 2026 (é).cbk";
    // The Save As row starts from an empty page, so no file is written beforehand.
    if (how != "save as")
        writePage(path, "500", "Rent", "300");
    if (how == "open") {
        CommonDialog::answerNextWith(path);
        page()->runOpenCommand();
    } else if (how == "command line") {
        QVERIFY(page()->openPageAt(path, 0));
    } else {
        page()->setFieldText(1, "500");
        CommonDialog::answerNextWith(path);
        page()->mnuSave->trigger();
    }
    QCOMPARE(page()->pageFile(), path);
    // Remembered so that, after Ctrl+S, an unchanged last request shows no dialog was opened.
    const CommonDialog::Request lastAsked = CommonDialog::lastRequest();

    typeInto(field(2, Column::Description), "Groceries");
    typeInto(field(2, Column::Payment), "45.10");
    pressCtrlS();

    // Written where it came from, without a dialog and beside no copy.
    QCOMPARE(savedText(path, RegisterGrid::field(2, Column::Description)), QString("Groceries"));
    QCOMPARE(savedText(path, RegisterGrid::field(2, Column::Payment)), QString("45.10"));
    // The balance the page worked out is what the file holds.
    QCOMPARE(savedText(path, RegisterGrid::field(2, Column::Balance)), page()->fieldText(2, Column::Balance));
    QCOMPARE(CommonDialog::lastRequest().fileName, lastAsked.fileName);
    // Exactly one file: no backup or temporary copy is left beside the page's own.
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList { "March 2026 (é).cbk" });
    QCOMPARE(m_app->frame()->windowTitle(), path);
    QVERIFY(m_boxes->seen().isEmpty());
    // Saved is saved: another page opens without asking about this one.
    const QString other = documents() + "/April.cbk";
    writePage(other, "0", "x", "1");
    CommonDialog::answerNextWith(other);
    page()->runOpenCommand();
    QVERIFY(m_boxes->seen().isEmpty());
    QCOMPARE(page()->pageFile(), other);
}

void TestPageFile::ctrlSWithNoFileIsSaveAs()
{
    typeInto(field(1, Column::Description), "Coffee");
    // The save dialog is accepted with its preset, so the page is saved under the offered name in
    // Documents.
    CommonDialog::acceptNext();
    pressCtrlS();
    const CommonDialog::Request asked = CommonDialog::lastRequest();
    QVERIFY(asked.save);
    QCOMPARE(asked.fileName, QString("CurrentPage"));
    QCOMPARE(asked.title, QString("Save cbk (Checkbook) files only"));
    const QString path = documents() + "/CurrentPage.cbk";
    QCOMPARE(savedText(path, RegisterGrid::field(1, Column::Description)), QString("Coffee"));
    QCOMPARE(m_app->frame()->windowTitle(), path);

    // From now on the page has its file: the next Ctrl+S asks nothing.
    typeInto(field(1, Column::Description), "Tea");
    pressCtrlS();
    QCOMPARE(savedText(path, RegisterGrid::field(1, Column::Description)), QString("Tea"));
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList { "CurrentPage.cbk" });
}

void TestPageFile::ctrlSThatFailsSaysWhy()
{
    // The page is opened from this folder, which is then deleted, so the next save has nowhere to
    // write.
    const QString folder = documents() + "/gone";
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/May.cbk";
    writePage(path, "10", "a", "1");
    CommonDialog::answerNextWith(path);
    page()->runOpenCommand();
    QVERIFY(QDir(folder).removeRecursively());

    typeInto(field(1, Column::Description), "b");
    // Return dismisses the warning.
    m_boxes->answerNextWithKey(Qt::Key_Return);
    pressCtrlS();
    QCOMPARE(m_boxes->seen().size(), 1);
    QCOMPARE(m_boxes->seen()[0].icon, QMessageBox::Warning);
    QVERIFY2(m_boxes->seen()[0].text.startsWith(QString("The page could not be saved as \"%1\".").arg(path)),
        qPrintable(m_boxes->seen()[0].text));
    // A failed save keeps both the typed text and the page's file name.
    QCOMPARE(page()->fieldText(1, Column::Description), QString("b"));
    QCOMPARE(page()->pageFile(), path);
}

void TestPageFile::saveAsOffersThePagesOwnName_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("opened") << "open";
    QTest::newRow("saved") << "save";
    // "full" uses Save this page when Full (Command10), which moves the full page aside and starts
    // a fresh one.
    QTest::newRow("after Save this page when Full") << "full";
}

void TestPageFile::saveAsOffersThePagesOwnName()
{
    QFETCH(QString, how);
    const QString path = documents() + "/Household.cbk";
    // Starting balance 100 and one payment of 30.
    writePage(path, "100", "Rent", "30");
    CommonDialog::answerNextWith(path);
    page()->runOpenCommand();
    if (how == "save") {
        typeInto(field(2, Column::Description), "Bus");
        pressCtrlS();
    } else if (how == "full") {
        // The full page goes to OldPage1; the fresh one stays the page's own.
        CommonDialog::acceptNext();
        QTest::mouseClick(page()->Command10, Qt::LeftButton);
        // The fresh page starts from the carried balance, 100 - 30 = 70.
        QTRY_COMPARE(page()->fieldText(RegisterGrid::kStartingBalanceField), QString("70"));
        // The accepted dialog saved the full page under its preset name, OldPage1.cbk.
        QVERIFY(QFileInfo::exists(documents() + "/OldPage1.cbk"));
        QCOMPARE(m_app->frame()->windowTitle(), path);
    }
    // The dialog is cancelled, so only its request is checked and nothing is written.
    CommonDialog::cancelNext();
    page()->mnuSave->trigger();
    const CommonDialog::Request asked = CommonDialog::lastRequest();
    QVERIFY(asked.save);
    QCOMPARE(asked.fileName, path);
    QCOMPARE(asked.folder, documents());
    QCOMPARE(asked.title, QString("Save cbk (Checkbook) files only"));
    QCOMPARE(asked.filter, QString("Checkbook files (*.cbk)|*.cbk|text files (*.Doc)|*.Doc|All files(*.*)|*.*"));

    // File > Open keeps its own preset.
    CommonDialog::cancelNext();
    page()->mnuOpen->trigger();
    // Open offers "Currentpage.cbk", a preset of its own that differs from Save As's
    // "CurrentPage".
    QCOMPARE(CommonDialog::lastRequest().fileName, QString("Currentpage.cbk"));
    QCOMPARE(CommonDialog::lastRequest().title, QString("CheckBook files only"));
}

// One row for each page the register can be left for.
void TestPageFile::captionNamesThePageAfterAnyVisit_data()
{
    QTest::addColumn<QString>("visit");
    QTest::newRow("card page") << "card";
    QTest::newRow("booklet") << "booklet";
    QTest::newRow("booklet without shading") << "unshaded";
}

void TestPageFile::captionNamesThePageAfterAnyVisit()
{
    QFETCH(QString, visit);
    const QString path = documents() + "/June.cbk";
    writePage(path, "80", "Lunch", "12");
    CommonDialog::answerNextWith(path);
    page()->runOpenCommand();
    QCOMPARE(m_app->frame()->windowTitle(), path);

    PageNavigator *pages = m_app->pages();
    if (visit == "card") {
        QTest::mouseClick(page()->Command9, Qt::LeftButton);
        // During the visit the caption names something other than the page file.
        QVERIFY(m_app->frame()->windowTitle() != path);
        // Command1 returns from the card page. Nothing was typed there, so no save question comes
        // up; cleanup would report one.
        QTest::mouseClick(pages->cardPage()->Command1, Qt::LeftButton);
    } else {
        QTest::mouseClick(page()->Comcheck, Qt::LeftButton);
        BookletPage *booklet = pages->shadedBooklet();
        if (visit == "unshaded") {
            pages->shadedBooklet()->mnuShading->trigger();
            booklet = pages->unshadedBooklet();
        }
        QVERIFY(m_app->frame()->windowTitle() != path);
        booklet->mnuBack->trigger();
    }
    // QTRY because the register page may be shown only after later events.
    QTRY_VERIFY(page()->isVisible());
    QCOMPARE(m_app->frame()->windowTitle(), path);
    QCOMPARE(page()->fieldText(1, Column::Description), QString("Lunch"));
}

void TestPageFile::lastBalanceFollowsThePageInView()
{
    // A page carried from: its last balance is 512.3.
    page()->setFieldText(RegisterGrid::field(30, Column::Balance), "500");
    // Row 30 holds a balance of 500 and row 31 a deposit of 12.3, so the carried balance is 500 +
    // 12.3 = 512.3.
    page()->setFieldText(RegisterGrid::field(31, Column::Deposit), "12.3");
    // Command11 carries the page's last balance into the labels.
    QTest::mouseClick(page()->Command11, Qt::LeftButton);
    QTRY_COMPARE(page()->Label2->text(), QString("512.3"));
    QCOMPARE(page()->Label1->text(), QString("Last Balance"));

    // Another page opened: the carry labels are that page's, and a click on
    // them puts its own starting balance back, not the other page's.
    const QString path = documents() + "/July.cbk";
    writePage(path, "75.5", "Bus", "2");
    // The page was edited, so opening another one asks about the changes. Discard lets the open go
    // ahead.
    m_boxes->answerNext(QMessageBox::Discard);
    CommonDialog::answerNextWith(path);
    page()->runOpenCommand();
    QCOMPARE(page()->Label2->text(), QString("75.5"));
    QCOMPARE(page()->Label1->text(), QString("Last Balance"));
    // The label must show drawn text, not only hold it.
    QVERIFY(textPixels(page()->Label1) > 0);
    page()->setFieldText(RegisterGrid::kStartingBalanceField, "1");
    // A click on the label writes the shown balance back into the starting-balance field,
    // replacing the 1.
    QTest::mouseClick(page()->Label1, Qt::LeftButton);
    QCOMPARE(page()->fieldText(RegisterGrid::kStartingBalanceField), QString("75.5"));
    QTest::qWait(50); // no carry of the page before comes late
    QCOMPARE(page()->fieldText(RegisterGrid::kStartingBalanceField), QString("75.5"));

    // A page with no starting balance shows no "Last Balance".
    const QString blank = documents() + "/Blank.cbk";
    // An empty starting balance leaves the label both without text and without drawn pixels.
    writePage(blank, "", "Bus", "2");
    m_boxes->answerNext(QMessageBox::Discard);
    CommonDialog::answerNextWith(blank);
    page()->runOpenCommand();
    QCOMPARE(page()->Label1->text(), QString());
    QCOMPARE(textPixels(page()->Label1), 0);
}

QUILLANE_TEST_MAIN(TestPageFile)
#include "tst_pagefile.moc"
