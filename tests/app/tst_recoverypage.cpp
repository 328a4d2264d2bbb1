// The recovery copy while the application runs: gone once the page is saved,
// quiet when it cannot be written, silent while the page is idle, and never
// made of the card page.
#include "SampleEntries.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "register/PageRecoveryFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/PasswordStore.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace quillane;

namespace {

// Well past the pause after the last change.
constexpr int kPastThePause = 3000;

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Counts every timer event the application delivers, to anything.
class TimerEventCounter : public QObject {
public:
    TimerEventCounter() { qApp->installEventFilter(this); }
    ~TimerEventCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

} // namespace

class TestRecoveryPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedPageLeavesNoCopy_data();
    void savedPageLeavesNoCopy();
    void idlePageWakesNothingAfterThePause();
    void escapeKeepsThePageBeforeInTheCopy_data();
    void escapeKeepsThePageBeforeInTheCopy();
    void failingCopyNeverDisturbsTheUser();
    void cardPageIsNeverCopied();

private:
    void startWithTheSamplePage();
    frmCheck2 *page() const { return m_app->registerPage(); }
    std::unique_ptr<Application> m_app;
    test::MessageBoxAnswerer *m_boxes = nullptr;
};

void TestRecoveryPage::init()
{
    PasswordStore().store(QString());
    PageRecoveryFile().remove();
    test::writeSamplePageFile();
    startWithTheSamplePage();
}

void TestRecoveryPage::startWithTheSamplePage()
{
    m_app.reset(); // one instance at a time
    m_app = std::make_unique<Application>();
    m_boxes = new test::MessageBoxAnswerer(m_app.get());
    CommonDialog::answerNextWith(test::samplePageFile());
    QVERIFY(m_app->start());
    QTest::qWait(20);
    QTest::mouseClick(m_app->login()->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!CommonDialog::hasScriptedAnswers());
    QCOMPARE(page()->fieldText(1), QStringLiteral("500"));
}

void TestRecoveryPage::cleanup()
{
    QVERIFY(m_boxes->unexpected().isEmpty());
    m_app.reset();
    PageRecoveryFile().remove();
}

void TestRecoveryPage::savedPageLeavesNoCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("File > Save As") << "Save As";
    QTest::newRow("Save this page when Full (Alt+S)") << "Save when Full";
    QTest::newRow("typing taken back") << "undo";
}

void TestRecoveryPage::savedPageLeavesNoCopy()
{
    QFETCH(QString, how);
    QWidget *description = page()->field(RegisterGrid::field(3, RegisterGrid::Column::Description));
    typeInto(description, "Gas");
    QTRY_VERIFY_WITH_TIMEOUT(PageRecoveryFile().exists(), kPastThePause);

    typeInto(description, "!"); // and save before the pause runs out
    if (how == "Save As") {
        CommonDialog::answerNextWith(test::homePath() + "/Documents/CurrentPage.cbk");
        page()->mnuSave->trigger(); // the menu item has no key of its own
    } else if (how == "Save when Full") {
        CommonDialog::answerNextWith(test::homePath() + "/Documents/OldPage1.cbk");
        QTest::keyClick(description, Qt::Key_S, Qt::AltModifier);
        // Cleared; row 2's balance, the lowest on the page, is carried.
        QTRY_COMPARE(page()->fieldText(1), QStringLiteral("457.9"));
    } else {
        for (int key = 0; key < 4; ++key)
            QTest::keyClick(description, Qt::Key_Backspace);
    }
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    if (how != "undo")
        QVERIFY(!PageRecoveryFile().exists()); // at once
    QTest::qWait(kPastThePause);
    QVERIFY(!PageRecoveryFile().exists());
    m_app->end();
    QVERIFY(!PageRecoveryFile().exists());
}

void TestRecoveryPage::escapeKeepsThePageBeforeInTheCopy_data()
{
    QTest::addColumn<QString>("after"); // what the user does once the page is empty
    QTest::addColumn<bool>("copyIsThePageBefore");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("Ctrl+Z") << "undo" << true;
    QTest::newRow("types and pauses") << "type" << false;
}

void TestRecoveryPage::escapeKeepsThePageBeforeInTheCopy()
{
    QFETCH(QString, after);
    QFETCH(bool, copyIsThePageBefore);
    QWidget *description = page()->field(RegisterGrid::field(3, RegisterGrid::Column::Description));
    typeInto(description, "Gas");
    const QStringList before = page()->pageTexts();
    QTest::keyClick(description, Qt::Key_Escape);
    QCOMPARE(page()->fieldText(RegisterGrid::field(2, RegisterGrid::Column::Payment)), QString());
    if (after == "undo") {
        QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page()->pageTexts(), before);
    } else if (after == "type") {
        typeInto(description, "Rent");
    }
    QTest::qWait(kPastThePause);

    const std::optional<RecoveryCopy> copy = PageRecoveryFile().read();
    QVERIFY(copy);
    QCOMPARE(copy->texts, copyIsThePageBefore ? before : page()->pageTexts());
}

void TestRecoveryPage::idlePageWakesNothingAfterThePause()
{
    test::typeSampleEntries(*page());
    QTRY_VERIFY_WITH_TIMEOUT(PageRecoveryFile().exists(), kPastThePause);
    page()->setFocus(); // no caret blinking in a field
    QTest::qWait(50);

    QList<QObject *> objects = m_app->frame()->findChildren<QObject *>();
    objects.prepend(m_app->frame());
    for (QObject *object : objects) {
        if (auto *timer = qobject_cast<QTimer *>(object))
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        QVERIFY2(QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty(),
            qPrintable(object->objectName() + " " + object->metaObject()->className()));
    }

    // Half a second of idling: the only wake-up is the one that ends it.
    TimerEventCounter timerEvents;
    int wakeUps = 0;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [&] { ++wakeUps; });
    QEventLoop idle;
    QTimer::singleShot(500, &idle, &QEventLoop::quit);
    idle.exec();
    disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, nullptr);
    QCOMPARE(timerEvents.count, 0);
    QVERIFY2(wakeUps <= 2, qPrintable(QString::number(wakeUps)));
}

void TestRecoveryPage::failingCopyNeverDisturbsTheUser()
{
    // A state folder that cannot be made: its parent is a plain file.
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    QFile blocker(test::homePath() + "/blocked");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocker.fileName() + "/state"));
    startWithTheSamplePage(); // a run that finds the folder blocked

    const QByteArray userFile = contentOf(test::samplePageFile());
    const QStringList documents = QDir(test::homePath() + "/Documents").entryList(QDir::Files);
    test::typeSampleEntries(*page());
    QTest::qWait(kPastThePause);
    QTest::mouseClick(page()->CommandExit, Qt::LeftButton);
    qputenv("XDG_STATE_HOME", stateHome);

    QVERIFY(m_app->hasEnded());
    QVERIFY(m_boxes->seen().isEmpty());
    QCOMPARE(contentOf(test::samplePageFile()), userFile);
    QCOMPARE(QDir(test::homePath() + "/Documents").entryList(QDir::Files), documents);
    QCOMPARE(contentOf(blocker.fileName()), QByteArray());
}

void TestRecoveryPage::cardPageIsNeverCopied()
{
    QTest::mouseClick(page()->Command9, Qt::LeftButton);
    frmCheck4 *card = m_app->pages()->cardPage();
    QVERIFY(card);
    const QString secret = QStringLiteral("4111111111111111");
    typeInto(card->field(2), secret);
    QTest::qWait(kPastThePause);
    // File > Exit ends everything; the typed row is offered for saving first,
    // and discarding it leaves it nowhere.
    m_boxes->answerNext(QMessageBox::Discard);
    // An earlier test's application ended by QCoreApplication::exit() with no
    // loop running, which makes every later event loop (the question's too)
    // end at once; a turn of the application's own loop clears that.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QTest::keyClick(card->field(2), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_boxes->seen().size(), 1);
    QCOMPARE(m_boxes->seen()[0].text, QStringLiteral("Save changes to the card table?"));
    QVERIFY(m_app->hasEnded());

    QVERIFY(!PageRecoveryFile().exists());
    QDirIterator files(test::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QVERIFY2(!contentOf(path).contains(secret.toUtf8()), qPrintable(path));
    }
}

QUILLANE_TEST_MAIN(TestRecoveryPage)
#include "tst_recoverypage.moc"
