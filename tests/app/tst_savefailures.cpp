/*
 * Checks that a failing save leaves the earlier file as it was and tells the user the system's
 * reason. One test lowers the process's file size limit so a second, larger save of the register
 * or card page cannot be written, then compares the file with the first save's bytes and counts
 * the files left in the folder. The other puts a folder where the file should go, checks the
 * message, and checks that the next Save As dialog starts in the folder of the last good save.
 * Each test starts from a freshly logged-in application, dropped in cleanup.
 */
#include "LoggedInApplication.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

namespace {

// Lowers this process's file size limit (ulimit -f) while it lives.
class FileSizeLimit {
public:
    // Keeps the limit in force and lowers only the soft limit, rlim_cur; m_set is false when
    // setrlimit refuses, for instance for a value above the hard limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The old limits are put back so that later saves in the run can write freely.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    bool isSet() const { return m_set; }

private:
    rlimit m_before {};
    bool m_set = false;
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker keeps an unreadable file from comparing equal to empty or old contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Saves that fail say why, in the system's words, and leave the old file.
class TestSaveFailures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileSizeLimitFailsTheSaveAndKeepsTheOldFile_data();
    void fileSizeLimitFailsTheSaveAndKeepsTheOldFile();
    void failedSaveSaysWhyAndIsNotWhereTheNextDialogStarts();

private:
    std::unique_ptr<Application> m_app;
};

void TestSaveFailures::init()
{
    m_app = quillane::test::startLoggedIn();
    QVERIFY(m_app);
}

void TestSaveFailures::cleanup()
{
    m_app.reset();
}

void TestSaveFailures::fileSizeLimitFailsTheSaveAndKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("cardPage");
    QTest::addColumn<int>("boxesAfterSave"); // the card page reminds to encrypt after every save
    QTest::newRow("register page") << false << 1;
    QTest::newRow("card page") << true << 2;
}

void TestSaveFailures::fileSizeLimitFailsTheSaveAndKeepsTheOldFile()
{
    QFETCH(bool, cardPage);
    QFETCH(int, boxesAfterSave);
    PageNavigator *pages = m_app->pages();
    if (cardPage)
        QTest::mouseClick(pages->registerPage()->Command9, Qt::LeftButton);
    // The cast gives both branches of the conditional one pointer type.
    QWidget *page = cardPage ? static_cast<QWidget *>(pages->cardPage()) : pages->registerPage();
    auto setText = [&](int field, const QString &text) {
        if (cardPage)
            pages->cardPage()->setFieldText(field, text);
        else
            pages->registerPage()->setFieldText(field, text);
    };
    // Both pages name their save action mnuSave, so one lookup serves either row.
    QAction *save = page->findChild<QAction *>("mnuSave");
    QVERIFY(save);

    QTemporaryDir folder;
    const QString path = folder.filePath(cardPage ? "cards.ccf" : "page.cbk");
    MessageBoxAnswerer boxes;
    // The first save needs one box fewer, the card page's reminder only: 0 answers for the
    // register page, 1 for the card page.
    for (int i = 0; i < boxesAfterSave - 1; ++i)
        boxes.answerNext();
    setText(4, "old");
    CommonDialog::answerNextWith(path);
    save->trigger();
    const QByteArray old = contentsOf(path);
    QVERIFY(!old.isEmpty());
    boxes.clear();

    // 4000 characters make the new file larger than the old one, so a limit at the old size must
    // stop it.
    setText(4, QString(4000, QLatin1Char('n')));
    for (int i = 0; i < boxesAfterSave; ++i)
        boxes.answerNext();
    {
        // The limit sits at exactly the old file's size, and the scope ends before the checks so
        // the limit is restored first.
        FileSizeLimit limit(rlim_t(old.size()));
        QVERIFY(limit.isSet());
        CommonDialog::answerNextWith(path);
        save->trigger(); // the program lives on: the size signal is ignored
    }
    // The error box, plus the card page's reminder; the error comes first.
    QCOMPARE(boxes.seen().size(), boxesAfterSave);
    const QString message = boxes.seen().first().text;
    // The system's text for EFBIG, not a generic fallback.
    QVERIFY2(message.contains("File too large"), qPrintable(message));
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    QCOMPARE(contentsOf(path), old);
    // Only the old file is left: nothing the failed save wrote stays behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers
}

void TestSaveFailures::failedSaveSaysWhyAndIsNotWhereTheNextDialogStarts()
{
    frmCheck2 *page = m_app->registerPage();
    const QString documents = quillane::test::homePath() + "/Documents";
    CommonDialog::answerNextWith(documents + "/first.cbk");
    page->mnuSave->trigger();
    QVERIFY(QFile::exists(documents + "/first.cbk"));

    QTemporaryDir elsewhere;
    const QString blocked = elsewhere.filePath("page.cbk");
    QVERIFY(QDir().mkpath(blocked)); // a folder stands where the file should go
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    CommonDialog::answerNextWith(blocked);
    page->mnuSave->trigger();
    QCOMPARE(boxes.seen().size(), 1);
    const QString message = boxes.seen().first().text;
    // The system's text for writing to a folder ends with "directory".
    QVERIFY2(message.endsWith("directory"), qPrintable(message));
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));

    // Only the folder the next dialog is asked to start in matters, so it is cancelled.
    CommonDialog::cancelNext();
    page->mnuSave->trigger();
    // The folder of the last good save, not elsewhere where the save failed.
    QCOMPARE(CommonDialog::lastRequest().folder, documents);
}

QUILLANE_TEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
