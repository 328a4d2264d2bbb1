// The register page's recovery copy across runs: whichever way a run ends,
// the next start offers back every typed text.
#include "SampleEntries.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "fieldfile/NamedFieldFile.h"
#include "register/PageRecoveryFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/PasswordStore.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace quillane;

namespace {

// Reads fields 1 through kFieldCount in order, so two pages compare field by field with one
// QCOMPARE.
QStringList pageTexts(const frmCheck2 &page)
{
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(page.fieldText(field));
    return texts;
}

// The page a run leaves: the sample file opened, then the sample typed.
struct Reference {
    // Builds an off-frame page the way the child run builds its own: the sample file's values are
    // read under the grid's key names, then the same sample entries are typed.
    Reference()
    {
        const FieldFileLoadResult loaded = NamedFieldFile::load(test::samplePageFile());
        page.setPageTexts(loaded.set()->readEach(RegisterGrid::keyNames()).value());
        test::typeSampleEntries(page);
        page.setFocus();
        page.activate(); // the help text, as the page in the frame shows it
    }
    frmCheck2 page;
};

// Empties a queued file-dialog answer the test expected nobody to take.
void takeQueuedDialogAnswer()
{
    // The dialog is shown only to consume the scripted answer; its result is not used.
    CommonDialog unused(nullptr);
    unused.ShowOpen();
}

// Ends the application as its ways out do, and lets the test go on: once the
// application has asked to quit, Qt runs no modal loop until its main loop
// has run, so that loop runs once here.
void endApplication(Application &app)
{
    app.end();
    // The quit is queued before exec, so the main loop runs one turn and returns.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

void logIn(Application &app)
{
    QVERIFY(app.start());
    QTest::qWait(20); // the login window's activation
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    // A short wait after OK lets the register page come up before it is checked.
    QTest::qWait(20);
    QVERIFY(app.registerPage());
}

} // namespace

class TestRecoveryRestart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyWayOutLeavesTheTypingForTheNextStart_data();
    void everyWayOutLeavesTheTypingForTheNextStart();
    void discardGoesOnWithTheUsualOpen();
    void damagedCopyIsRemovedAndTheUsualStartGoesOn();
    void passwordChangeOffersTheCopyToo();
    void lateAnswerRestoresAndAnUntouchedPageIsOfferedAgain();
    void secondInstanceLeavesTheCopyAlone();
};

void TestRecoveryRestart::init()
{
    // Each test starts with an empty password, no recovery copy, a fresh sample file and no dialog
    // answer left over from an earlier test.
    PasswordStore().store(QString());
    PageRecoveryFile().remove();
    test::writeSamplePageFile();
    QVERIFY(!CommonDialog::hasScriptedAnswers());
}

void TestRecoveryRestart::everyWayOutLeavesTheTypingForTheNextStart_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("EXIT") << "CommandExit";
    QTest::newRow("File > Exit (Ctrl+E)") << "mnuExit";
    QTest::newRow("frame closed") << "frame";
    QTest::newRow("kill -9 after the pause") << "kill";
}

void TestRecoveryRestart::everyWayOutLeavesTheTypingForTheNextStart()
{
    QFETCH(QString, way);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // RECOVERY_CHILD is a separate program given the way out and the sample file; its error output
    // is forwarded so its messages show in this test's log.
    run.start(QStringLiteral(RECOVERY_CHILD), { way, test::samplePageFile() });
    QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));
    if (way == "kill") {
        // The child writes a "ready" line once its copy is on disk; each read may wait up to 30 s
        // until a whole line is there.
        while (!run.canReadLine())
            QVERIFY2(run.waitForReadyRead(30000), "the run never wrote its recovery copy");
        QCOMPARE(run.readLine().trimmed(), QByteArray("ready"));
        run.kill(); // SIGKILL: nothing of the application runs any more
        QVERIFY(run.waitForFinished(10000));
        // QProcess reports a SIGKILL as CrashExit; every other way must end normally with code 0.
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    } else {
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }
    // Whatever the way out, a readable copy must be left.
    const std::optional<RecoveryCopy> left = PageRecoveryFile().read();
    QVERIFY(left);

    Reference reference;
    Application app;
    test::MessageBoxAnswerer boxes;
    // Return takes the question's default button, which the page comparison below shows to be the
    // restore.
    boxes.answerNextWithKey(Qt::Key_Return);
    CommonDialog::cancelNext(); // would be taken by an Open dialog
    logIn(app);
    QTRY_COMPARE(boxes.seen().size(), 1);
    const test::MessageBoxAnswerer::Seen question = boxes.seen().first();
    QCOMPARE(question.title, QStringLiteral("1.Quillane"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QVERIFY2(question.text.contains(QDir::toNativeSeparators(test::samplePageFile())), qPrintable(question.text));
    // The question names the day of the copy's last change in the local long date format.
    QVERIFY2(question.text.contains(QLocale().toString(left->changedAt.toLocalTime().date(), QLocale::LongFormat)),
        qPrintable(question.text));

    // The cancel queued earlier must still be waiting, showing that no Open dialog followed the
    // restore; takeQueuedDialogAnswer then empties it so that it cannot reach a later test.
    QVERIFY2(CommonDialog::hasScriptedAnswers(), "the Open dialog came up after the restore");
    takeQueuedDialogAnswer();
    frmCheck2 *page = app.registerPage();
    QCOMPARE(pageTexts(*page), pageTexts(reference.page));
    QCOMPARE(app.frame()->windowTitle(), test::samplePageFile() + " (recovered)");
    page->setFocus();
    // Both pages have the focus, so the images match only if the restored page looks like one
    // typed by hand, help text included.
    QCOMPARE(page->grab().toImage(), reference.page.grab().toImage());

    // The copy stays until the user saves, even across another quiet end.
    endApplication(app);
    QVERIFY(PageRecoveryFile().exists());
    // An unchanged changedAt shows that the quiet end did not rewrite the copy.
    QCOMPARE(PageRecoveryFile().read()->changedAt, left->changedAt);
}

void TestRecoveryRestart::discardGoesOnWithTheUsualOpen()
{
    Reference typed;
    // The copy is written directly, naming the sample file and stamped now, so no run is needed to
    // leave it.
    RecoveryCopy copy { pageTexts(typed.page), test::samplePageFile(), QDateTime::currentDateTime() };
    QVERIFY(PageRecoveryFile().write(copy).ok());

    Application app;
    test::MessageBoxAnswerer boxes;
    boxes.answerNextWithButton("Discard");
    // Accepting the next dialog lets the usual Open dialog go on after the discard.
    CommonDialog::acceptNext();
    logIn(app);
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(!PageRecoveryFile().exists());
    // The usual Open dialog offers its own default file name.
    QCOMPARE(CommonDialog::lastRequest().fileName, QStringLiteral("Currentpage.cbk"));
    QCOMPARE(app.registerPage()->fieldText(1), QStringLiteral("500")); // the file, not the copy
}

void TestRecoveryRestart::damagedCopyIsRemovedAndTheUsualStartGoesOn()
{
    // The state folder may not exist yet; it is made so the damaged file can be written at the
    // default path.
    QVERIFY(QDir().mkpath(PageRecoveryFile::stateFolder()));
    QFile damaged(PageRecoveryFile::defaultPath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The first seven bytes of an empty set's encoding: a copy cut short, which cannot be read
    // back.
    damaged.write(NamedFieldSet().toBytes().left(7));
    damaged.close();

    Application app;
    test::MessageBoxAnswerer boxes;
    CommonDialog::acceptNext();
    logIn(app);
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    // A damaged copy raises no question; it is removed and the usual Open goes on.
    QVERIFY(boxes.seen().isEmpty());
    QVERIFY(!PageRecoveryFile().exists());
    QCOMPARE(app.registerPage()->fieldText(1), QStringLiteral("500"));
}

void TestRecoveryRestart::passwordChangeOffersTheCopyToo()
{
    Reference typed;
    // With no file name the copy stands for a page never saved, hence the title "New page
    // (recovered)".
    QVERIFY(PageRecoveryFile().write({ pageTexts(typed.page), QString(), QDateTime::currentDateTime() }).ok());

    Application app;
    test::MessageBoxAnswerer boxes;
    // Enter rather than Return, so the restore is also checked with the other key.
    boxes.answerNextWithKey(Qt::Key_Enter);
    QVERIFY(app.start());
    QTest::qWait(20);
    // The way through the change-password window, not OK, must also end at the recovery question.
    QTest::mouseClick(app.login()->cmdChangePass, Qt::LeftButton);
    QTest::mouseClick(app.changePassword()->cmdChange, Qt::LeftButton);
    QTRY_COMPARE(boxes.seen().size(), 1);
    QVERIFY(boxes.seen().first().text.contains("not yet saved"));
    QCOMPARE(pageTexts(*app.registerPage()), pageTexts(typed.page));
    QCOMPARE(app.frame()->windowTitle(), QStringLiteral("New page (recovered)"));
}

// The user reads the question for a while, restores, and leaves without
// touching the page: the restored rows are in no file, so the next start
// offers them again; Save As puts them in a file and the copy goes.
void TestRecoveryRestart::lateAnswerRestoresAndAnUntouchedPageIsOfferedAgain()
{
    Reference typed;
    const QStringList rows = pageTexts(typed.page);
    QVERIFY(PageRecoveryFile().write({ rows, test::samplePageFile(), QDateTime::currentDateTime() }).ok());

    {
        Application app;
        bool copyThereWhileAsked = false;
        // Five seconds into the question the copy must still be whole, with one text per field;
        // then the box is answered with Return.
        QTimer::singleShot(5000, [&copyThereWhileAsked] {
            const std::optional<RecoveryCopy> copy = PageRecoveryFile().read();
            copyThereWhileAsked = copy && copy->texts.size() == RegisterGrid::kFieldCount;
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        logIn(app);
        // Up to 10 s for the question to close after the late answer.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
        QVERIFY(copyThereWhileAsked);
        QCOMPARE(pageTexts(*app.registerPage()), rows);
        // Exit is pressed without touching the restored rows; one turn of the main loop then
        // follows, as in endApplication.
        QTest::mouseClick(app.registerPage()->CommandExit, Qt::LeftButton);
        QTRY_VERIFY(app.hasEnded());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    QVERIFY(PageRecoveryFile().exists());
    // The restored rows are in no file, so the copy keeps them.
    QCOMPARE(PageRecoveryFile().read()->texts, rows);

    Application app;
    test::MessageBoxAnswerer boxes;
    boxes.answerNextWithKey(Qt::Key_Return);
    logIn(app);
    QTRY_COMPARE(boxes.seen().size(), 1);
    frmCheck2 *page = app.registerPage();
    QCOMPARE(pageTexts(*page), rows);

    const QString saved = QDir(QDir::homePath()).filePath("Restored.cbk");
    CommonDialog::answerNextWith(saved);
    // Saving puts the rows in a file, which removes the copy.
    page->mnuSave->trigger(); // the menu item has no key of its own
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!PageRecoveryFile().exists());
    QVERIFY(boxes.unexpected().isEmpty());
}

void TestRecoveryRestart::secondInstanceLeavesTheCopyAlone()
{
    Application first;
    // Cancelling the Open leaves the first instance on an empty page for the sample to be typed
    // into.
    CommonDialog::cancelNext();
    logIn(first);
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    test::typeSampleEntries(*first.registerPage());
    QTRY_VERIFY_WITH_TIMEOUT(PageRecoveryFile().exists(), 10000);
    QFile copy(PageRecoveryFile::defaultPath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    copy.close();
    // The bytes and the modification time are kept to show later that the second instance neither
    // rewrote nor touched the copy.
    const QDateTime modified = QFileInfo(copy).lastModified();

    {
        Application second;
        test::MessageBoxAnswerer boxes;
        boxes.answerNext(QMessageBox::Ok);
        second.start();
        QTRY_VERIFY(second.hasEnded());
        QCOMPARE(boxes.seen().size(), 1);
        // The second instance shows a single box, answered with OK, and ends without a register
        // page.
        QCOMPARE(boxes.seen().first().title, QStringLiteral("Varizir[]"));
        QVERIFY(!second.registerPage());
    }
    // A short wait gives any late write a chance to land before the copy is compared.
    QTest::qWait(100);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    QCOMPARE(QFileInfo(copy).lastModified(), modified);
    // The first instance must still be running after the second ends.
    QVERIFY(!first.hasEnded());
}

QUILLANE_TEST_MAIN(TestRecoveryRestart)
#include "tst_recoveryrestart.moc"
