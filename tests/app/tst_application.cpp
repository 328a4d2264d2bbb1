/*
 * Drives the real application from its login to the register page inside the frame, then checks
 * the frame's layout, each way out, the floating desk tools, how the command line is read and a
 * page named on it. Two pieces of shared state connect the tests: PasswordStore, emptied before
 * each test so that an empty password logs in, and CommonDialog's queue of scripted answers, which
 * the Open dialog shown after a login uses up. An answer must be queued before start() because the
 * dialog appears as soon as the login is accepted. startRequestFor feeds startRequestOf an argv
 * like the one main receives, and logIn reports what the Open dialog offered.
 */
#include "app/Application.h"
#include "app/CommandLine.h"
#include "pages/TestPages.h"
#include "common/Twips.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loginShowsRegisterPageInFrameAndRunsOpen();
    void passwordChangeShowsRegisterPageWithoutOpen();
    void enterInTheLoginPasswordOpensTheFrame_data();
    void enterInTheLoginPasswordOpensTheFrame();
    void exitsEndTheApplication_data();
    void exitsEndTheApplication();
    void stripStandsAtTheFrameLeftEdge();
    void deskToolsOpenOnceAndFloat();
    void startRequest_data();
    void startRequest();
    void pageNamedOnTheCommandLineOpensAfterTheLogin();
};

namespace {
// Builds a C-style argv from the words and passes it to startRequestOf, so the parsing is tested
// exactly as main would call it.
StartRequest startRequestFor(QStringList words)
{
    // argv[0] is the program name, so the real arguments start at index 1.
    words.prepend(QStringLiteral("quillane"));
    // Holds the encoded bytes that the char pointers below point into; it lives until
    // startRequestOf returns.
    QVector<QByteArray> bytes;
    for (const QString &word : words)
        bytes.append(QFile::encodeName(word));
    QVector<char *> argv;
    // Non-const reference because QByteArray::data() gives a writable char * only on a non-const
    // array; the pointers are taken after bytes is complete.
    for (QByteArray &word : bytes)
        argv.append(word.data());
    return startRequestOf(int(argv.size()), argv.data());
}

// Logs in with the empty password and cancels the Open dialog that follows;
// returns the file name that dialog was preset to.
QString logIn(Application &app)
{
    // Queued before start() because the Open dialog follows the login immediately.
    CommonDialog::cancelNext();
    CommonDialog::Request before = CommonDialog::lastRequest();
    before.fileName = "<none>";
    app.start();
    // Lets queued events run so the login window is up before its OK is clicked.
    QTest::qWait(0);
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    if (!app.registerPage())
        return "<no page>";
    // Gives the Open dialog time to appear and use up the cancel queued above.
    QTest::qWait(20);
    return CommonDialog::hasScriptedAnswers() ? before.fileName : CommonDialog::lastRequest().fileName;
}
} // namespace

void TestApplication::init()
{
    // An empty password is stored, so clicking OK with an empty field logs in.
    PasswordStore().store(QString());
}

void TestApplication::loginShowsRegisterPageInFrameAndRunsOpen()
{
    Application app;
    QVERIFY(!app.frame()); // nothing but the login before a login
    // Currentpage.cbk is the name the Open dialog after the login is preset to.
    QCOMPARE(logIn(app), QStringLiteral("Currentpage.cbk"));

    MDIForm1 *frame = app.frame();
    QVERIFY(frame && frame->isVisible());
    QVERIFY(!app.login()->isVisible());
    QCOMPARE(frame->activePage(), app.registerPage());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Foldwright Printer"));
    QCOMPARE(frame->size(), twipsSize(13900, 10710));
    QMdiSubWindow *pageWindow = frame->mdiArea()->subWindowList().last();
    QCOMPARE(pageWindow->widget(), app.registerPage());
    // The x of -45 twips puts the page window's edge slightly left of the MDI area's origin.
    QCOMPARE(pageWindow->geometry(), QRect(twipsPoint(-45, 300), twipsSize(12855, 11295)));
    QVERIFY(!app.hasEnded());
}

void TestApplication::passwordChangeShowsRegisterPageWithoutOpen()
{
    Application app;
    QVERIFY(app.start());
    QTest::mouseClick(app.login()->cmdChangePass, Qt::LeftButton);
    QVERIFY(!app.login()->isVisible());
    QVERIFY(app.changePassword()->isVisible());
    QTest::mouseClick(app.changePassword()->cmdChange, Qt::LeftButton);

    QVERIFY(app.registerPage() && app.registerPage()->isVisible());
    QVERIFY(!app.changePassword()->isVisible());
    QVERIFY(!app.login()->isVisible());
    // After a password change the page must be shown without running Open: the spy must see no
    // trigger during a 100 ms wait.
    QSignalSpy open(app.registerPage()->mnuOpen, &QAction::triggered);
    QVERIFY(!open.wait(100));
}

void TestApplication::enterInTheLoginPasswordOpensTheFrame_data()
{
    QTest::addColumn<QString>("password"); // stored, then typed
    QTest::newRow("no password") << QString();
    QTest::newRow("password") << QStringLiteral("pw 4");
}

void TestApplication::enterInTheLoginPasswordOpensTheFrame()
{
    QFETCH(QString, password);
    QVERIFY(PasswordStore().store(password).isEmpty());
    Application app;
    CommonDialog::cancelNext(); // the Open that follows the login
    QVERIFY(app.start());
    QLineEdit *field = app.login()->txtPassword;
    // QTRY because focus arrives only after the login window is activated.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), password);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(app.frame() && app.frame()->isVisible());
    QVERIFY(!app.login()->isVisible());
    QCOMPARE(app.frame()->activePage(), app.registerPage());
    // Waits until the Open dialog has used up the cancel queued before start().
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    QVERIFY(!app.hasEnded());
}

void TestApplication::exitsEndTheApplication_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("EXIT button") << "CommandExit";
    QTest::newRow("File > Exit") << "mnuExit";
    QTest::newRow("frame close box") << "frame";
}

void TestApplication::exitsEndTheApplication()
{
    QFETCH(QString, how);
    Application app;
    QCOMPARE(logIn(app), QStringLiteral("Currentpage.cbk"));
    QSignalSpy ended(&app, &Application::ended);
    if (how == "CommandExit")
        QTest::mouseClick(app.registerPage()->CommandExit, Qt::LeftButton);
    else if (how == "mnuExit")
        app.registerPage()->mnuExit->trigger();
    else
        app.frame()->close();
    // Whatever the exit path, ended is emitted exactly once.
    QCOMPARE(ended.count(), 1);
    QVERIFY(app.hasEnded());
}

void TestApplication::stripStandsAtTheFrameLeftEdge()
{
    Application app;
    QCOMPARE(logIn(app), QStringLiteral("Currentpage.cbk"));
    QWidget *strip = app.frame()->strip();
    QCOMPARE(strip->objectName(), QStringLiteral("Form3"));
    QVERIFY(strip->isVisible());
    // The strip's parent sits at the frame's origin, 90 twips wide and 12450 twips tall.
    QCOMPARE(strip->parentWidget()->geometry(), QRect(QPoint(0, 0), twipsSize(90, 12450)));
}

void TestApplication::deskToolsOpenOnceAndFloat()
{
    Application app;
    logIn(app);
    // Each button is pressed twice; a second press must not open a second window.
    for (const char *button : { "Command12", "Command105" }) {
        auto *press = app.registerPage()->findChild<QPushButton *>(button);
        QTest::mouseClick(press, Qt::LeftButton);
        QTest::mouseClick(press, Qt::LeftButton);
    }
    // The tool windows are parented to the frame, so the Application object has no widget
    // children.
    QCOMPARE(app.findChildren<QWidget *>().size(), 0); // windows belong to the frame, not to us
    const QList<QWidget *> calculators = app.frame()->findChildren<QWidget *>("CalculatorForm");
    const QList<QWidget *> calendars = app.frame()->findChildren<QWidget *>("frmCalendar");
    QCOMPARE(calculators.size(), 1);
    QCOMPARE(calendars.size(), 1);
    // isWindow() means top-level, that is, floating outside the MDI area.
    QVERIFY(calculators.first()->isWindow() && calculators.first()->isVisible());
    QVERIFY(calendars.first()->isWindow() && calendars.first()->isVisible());
    QVERIFY(app.registerPage()->isVisible()); // the register page stays
}

void TestApplication::startRequest_data()
{
    // {dir} is replaced with the temporary folder's path in startRequest before parsing.
    QTest::addColumn<QStringList>("arguments"); // {dir}: a folder holding Page.cbk
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("pageFile");
    QTest::newRow("nothing") << QStringList {} << true << "";
    QTest::newRow("a page file") << QStringList {"{dir}/Page.cbk"} << true << "{dir}/Page.cbk";
    // Qt's own options must be skipped, leaving a plain start with no page.
    QTest::newRow("Qt's own option") << QStringList {"-platform", "offscreen"} << true << "";
    // Anything but a single existing page file, or no arguments at all, gives windows false and no
    // page.
    QTest::newRow("a folder") << QStringList {"{dir}"} << false << "";
    QTest::newRow("no such file") << QStringList {"{dir}/Gone.cbk"} << false << "";
    QTest::newRow("a page and a word") << QStringList {"{dir}/Page.cbk", "more"} << false << "";
    QTest::newRow("a command") << QStringList {"export"} << false << "";
    QTest::newRow("an unknown option") << QStringList {"--bogus"} << false << "";
}

void TestApplication::startRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, windows);
    QFETCH(QString, pageFile);
    QTemporaryDir dir;
    // The page must exist on disk, since a missing file ("Gone.cbk") counts as an error.
    test::savePage(dir.filePath(QStringLiteral("Page.cbk")), test::pageTexts(QStringLiteral("10"), {}));
    arguments.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    pageFile.replace(QStringLiteral("{dir}"), dir.path());
    const StartRequest request = startRequestFor(arguments);
    QCOMPARE(request.windows, windows);
    QCOMPARE(request.pageFile, pageFile);
}

// `quillane PAGE.cbk`: that page, not the login's offer, once the user is in.
void TestApplication::pageNamedOnTheCommandLineOpensAfterTheLogin()
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("March.cbk"));
    test::savePage(page, test::pageTexts(QStringLiteral("100"), {{"", "3/1/2026", "Named page", "10", "", "", false}}));
    const StartRequest request = startRequestFor({page});
    Application app;
    // Set before start() so that the login opens this page and not the preset Open dialog.
    app.setPageToOpen(request.pageFile);
    QVERIFY(app.start());
    QTest::qWait(0);
    // The password field has focus, and the empty password stored by init() is accepted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the empty password
    QTRY_VERIFY(app.registerPage() && app.registerPage()->isVisible());
    // Row 1's description proves the named page's content was loaded.
    QTRY_COMPARE(app.registerPage()->fieldText(1, RegisterGrid::Column::Description), QStringLiteral("Named page"));
    QVERIFY(!CommonDialog::hasScriptedAnswers()); // no Open dialog was asked for
    // The page name may show in either title, so both are accepted.
    QVERIFY(app.frame()->windowTitle().contains(QStringLiteral("March")) || app.registerPage()->windowTitle().contains(QStringLiteral("March")));
}

QUILLANE_TEST_MAIN(TestApplication)
#include "tst_application.moc"
