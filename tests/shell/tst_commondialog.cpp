/*
 * Tests CommonDialog in two ways. Most tests queue the next answer with cancelNext, acceptNext or
 * answerNextWith, then read lastRequest to see what the dialog was asked to show: its folder,
 * title, filter and preset name. The real* tests let a real QFileDialog come up and drive it
 * through whenDialogShows, which reaches it from inside the dialog's own modal loop. The start
 * folder is shared by every dialog in the run: it moves to where a successful save went and stays
 * put after saveFailed. Watchdog turns a frozen dialog into an abort instead of a hung suite.
 */
#include "shell/CommonDialog.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace quillane;

namespace {

// Filters are description|pattern pairs joined by bars. The two filters differ in the case of
// their first description and in their second pattern, which the nameFilters rows check word for
// word.
const QString kOpenFilter = "CheckBook files (*.cbk)|*.cbk|text files (*.txt)|*.txt|All files(*.*)|*.*";
const QString kSaveFilter = "Checkbook files (*.cbk)|*.cbk|text files (*.Doc)|*.Doc|All files(*.*)|*.*";

QString documents()
{
    // Documents under the test home; while it exists, it is the first start folder of the run.
    return test::homePath() + "/Documents";
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Missing parent folders are created first, so tests can write straight into fresh subfolders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a missing file and an empty one compare the
    // same.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs an action on the real file dialog once it is up.
void whenDialogShows(std::function<void(QFileDialog *)> action)
{
    // ShowOpen and ShowSave block in the dialog's modal loop, so the action can't simply run after
    // them. This timer is started before them and fires inside that loop every 10 ms until the
    // active modal widget is a QFileDialog. It then stops, schedules its own deletion and runs the
    // action once.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The action is copied into the lambda, so the caller's std::function may go out of scope
    // before the dialog shows.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start();
}

// Ends the whole test process if the main thread is still stuck when the
// time is up: a frozen dialog must fail, not hang the suite.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
            // The thread sleeps until it is disarmed or the limit runs out. The predicate covers
            // spurious wakeups, and wait_for returns false only when time ran out with m_disarmed
            // still false.
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_disarmed; })) {
                std::fprintf(stderr, "FAIL: the file dialog froze the program\n");
                // abort ends the whole process at once, because a main thread that is stuck can't
                // be made to fail a check from this thread.
                std::abort();
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            // The flag is set under the mutex so the waiting thread can't test it just before it
            // changes and then sleep through the notify. The notify comes after the lock is
            // released.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    // Declared last, so the thread starts only once the mutex, the condition and the flag above
    // are built; its lambda uses all three.
    std::thread m_thread;
};

} // namespace

class TestCommonDialog : public QObject {
    Q_OBJECT
private slots:
    void nameFilters_data();
    void nameFilters();
    void firstExtension_data();
    void firstExtension();
    void startsAtHomeWithoutDocuments();
    void startsInDocumentsThenInTheFolderUsedLast();
    void propertiesAreKeptBetweenUses();
    void cancelReportsAndKeepsFileName();
    void saveGivesATypedNameTheFirstExtension_data();
    void saveGivesATypedNameTheFirstExtension();
    void openFindsTheNameIgnoringCase_data();
    void openFindsTheNameIgnoringCase();
    void realSaveDialogAsksBeforeReplacing();
    void realOpenDialogSelectsFirstFilterAndPreset();
    void realDialogNeverReadsListedFiles_data();
    void realDialogNeverReadsListedFiles();
    void failedSaveDoesNotSetTheNextStartFolder();

private:
    // Parent for every dialog in these tests.
    QWidget m_owner;
};

void TestCommonDialog::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // "All files(*.*)" with *.* comes out as "All files (*)": a space is added before the
    // parentheses and every file matches.
    QTest::newRow("page open") << kOpenFilter
                               << QStringList { "CheckBook files (*.cbk)", "text files (*.txt)",
                                      "All files (*)" };
    QTest::newRow("page save") << kSaveFilter
                               << QStringList { "Checkbook files (*.cbk)", "text files (*.Doc)",
                                      "All files (*)" };
    QTest::newRow("description without patterns")
        << "Calibration|*.cal" << QStringList { "Calibration (*.cal)" };
    // Several patterns split on ';' are joined with a space, and the trailing bar adds no empty
    // filter.
    QTest::newRow("several patterns") << "Pictures|*.png;*.jpg|" << QStringList { "Pictures (*.png *.jpg)" };
    QTest::newRow("no filter") << "" << QStringList {};
}

void TestCommonDialog::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(CommonDialog::nameFilters(filter), expected);
}

void TestCommonDialog::firstExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("page save") << kSaveFilter << "cbk";
    QTest::newRow("calibration") << "Calibration files (*.cal)|*.cal"
                                 << "cal";
    // When the first pattern is *.* there is no extension to add, just as with no filter at all.
    QTest::newRow("all files first") << "All files(*.*)|*.*"
                                     << "";
    QTest::newRow("no filter") << ""
                               << "";
}

void TestCommonDialog::firstExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(CommonDialog::firstExtension(filter), expected);
}

void TestCommonDialog::startsAtHomeWithoutDocuments()
{
    // Documents is moved aside so the dialog falls back to home. It is moved back before the
    // comparison, so a failed comparison still leaves it in place for later tests.
    QVERIFY(QDir().rename(documents(), documents() + ".away"));
    CommonDialog dialog(&m_owner);
    dialog.FileName = "Currentpage.cbk";
    CommonDialog::cancelNext();
    QVERIFY(!dialog.ShowOpen());
    QVERIFY(QDir().rename(documents() + ".away", documents()));
    QCOMPARE(CommonDialog::lastRequest().folder, QDir::homePath());
}

void TestCommonDialog::startsInDocumentsThenInTheFolderUsedLast()
{
    CommonDialog first(&m_owner), second(&m_owner);
    first.FileName = "OldPage1";
    CommonDialog::cancelNext();
    // Nothing has been used yet in this run, so the first request starts in Documents.
    QVERIFY(!first.ShowSave());
    QCOMPARE(CommonDialog::lastRequest().folder, documents());

    const QString elsewhere = test::homePath() + "/elsewhere";
    QVERIFY(QDir().mkpath(elsewhere));
    // This answer makes elsewhere the folder used last, and that holds even for a different dialog
    // object.
    CommonDialog::answerNextWith(elsewhere + "/page.cbk");
    QVERIFY(first.ShowSave());

    // Every dialog of the run starts where the user went last.
    second.FileName = "calibration.cal";
    CommonDialog::acceptNext();
    QVERIFY(second.ShowSave());
    QCOMPARE(CommonDialog::lastRequest().folder, elsewhere);
    // Once accepted, the preset name is joined to the start folder.
    QCOMPARE(second.FileName, elsewhere + "/calibration.cal");
}

void TestCommonDialog::propertiesAreKeptBetweenUses()
{
    CommonDialog dialog(&m_owner);
    dialog.FileName = "Currentpage.cbk";
    dialog.DialogTitle = "CheckBook files only";
    dialog.Filter = kOpenFilter;
    const QString chosen = documents() + "/kept.cbk";
    writeFile(chosen, "x");
    CommonDialog::answerNextWith(chosen);
    QVERIFY(dialog.ShowOpen());
    QCOMPARE(dialog.FileName, chosen);

    // The second showing asks with what the first one left behind: the chosen full path, the title
    // and the filter. request.save being false marks an Open.
    CommonDialog::cancelNext();
    QVERIFY(!dialog.ShowOpen());
    const CommonDialog::Request request = CommonDialog::lastRequest();
    QCOMPARE(request.save, false);
    QCOMPARE(request.fileName, chosen);
    QCOMPARE(request.title, QString("CheckBook files only"));
    QCOMPARE(request.filter, kOpenFilter);
}

void TestCommonDialog::cancelReportsAndKeepsFileName()
{
    CommonDialog dialog(&m_owner);
    dialog.FileName = "CurrentPage";
    CommonDialog::cancelNext();
    QVERIFY(!dialog.ShowSave());
    QCOMPARE(dialog.FileName, QString("CurrentPage"));
    // The queued cancel was used up by this showing, so no scripted answer is left waiting.
    QVERIFY(!CommonDialog::hasScriptedAnswers());
}

void TestCommonDialog::saveGivesATypedNameTheFirstExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // The filter's first extension is added only when the typed name has none. A name with any
    // dot, even page.v2, is kept as typed, and the all-files filter adds nothing.
    QTest::newRow("preset name") << kSaveFilter << "CurrentPage"
                                 << "CurrentPage.cbk";
    QTest::newRow("own extension kept") << kSaveFilter << "March.Doc"
                                        << "March.Doc";
    QTest::newRow("any dot counts as an extension") << kSaveFilter << "page.v2"
                                                    << "page.v2";
    QTest::newRow("no extension for all files") << "All files(*.*)|*.*"
                                                << "notes"
                                                << "notes";
}

void TestCommonDialog::saveGivesATypedNameTheFirstExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    CommonDialog dialog(&m_owner);
    dialog.Filter = filter;
    dialog.FileName = typed;
    CommonDialog::answerNextWith(documents() + "/" + typed);
    QVERIFY(dialog.ShowSave());
    QCOMPARE(dialog.FileName, documents() + "/" + saved);
}

void TestCommonDialog::openFindsTheNameIgnoringCase_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened");
    QTest::newRow("exact name") << QStringList { "Currentpage.cbk", "CurrentPage.cbk" } << "Currentpage.cbk";
    QTest::newRow("other case") << QStringList { "CurrentPage.cbk" } << "CurrentPage.cbk";
    // A file is taken only when it is the single case-insensitive match. With two matches or none,
    // the preset name stays as it was.
    QTest::newRow("two candidates: no guess")
        << QStringList { "CURRENTPAGE.CBK", "CurrentPage.cbk" } << "Currentpage.cbk";
    QTest::newRow("no candidate") << QStringList { "OldPage1.cbk" } << "Currentpage.cbk";
}

void TestCommonDialog::openFindsTheNameIgnoringCase()
{
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    // Each row writes into its own folder named after the data tag, so files from one row never
    // reach another.
    const QString folder = QDir(documents()).filePath(QTest::currentDataTag());
    for (const QString &file : files)
        writeFile(folder + "/" + file, file.toUtf8());
    CommonDialog dialog(&m_owner);
    dialog.FileName = folder + "/Currentpage.cbk";
    // acceptNext accepts with the preset unchanged, so the final FileName depends only on the
    // case-insensitive lookup.
    CommonDialog::acceptNext();
    QVERIFY(dialog.ShowOpen());
    QCOMPARE(dialog.FileName, folder + "/" + opened);
}

void TestCommonDialog::realSaveDialogAsksBeforeReplacing()
{
    const QString existing = documents() + "/OldPage1.cbk";
    writeFile(existing, "the first full page");
    CommonDialog dialog(&m_owner);
    dialog.FileName = documents() + "/OldPage1";
    dialog.DialogTitle = "Save cbk (Checkbook) files only";
    dialog.Filter = kSaveFilter;

    test::MessageBoxAnswerer answerer;
    // The first pass answers No to the replace question. The file dialog must stay open after
    // that, so it is then rejected, and ShowSave returns false with FileName and the file's
    // content untouched.
    answerer.answerNext(QMessageBox::No);
    bool stillOpenAfterNo = false;
    whenDialogShows([&](QFileDialog *fileDialog) {
        QCOMPARE(fileDialog->windowTitle(), QString("Save cbk (Checkbook) files only"));
        // The name is typed without an extension. The .cbk that the save adds is what makes it
        // clash with OldPage1.cbk, and the box must name that file.
        fileDialog->selectFile("OldPage1");
        QMetaObject::invokeMethod(fileDialog, "accept");
        QTRY_VERIFY(!answerer.seen().isEmpty());
        stillOpenAfterNo = fileDialog->isVisible();
        fileDialog->reject();
    });
    QVERIFY(!dialog.ShowSave());
    QVERIFY(stillOpenAfterNo);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().text.contains("OldPage1.cbk"));
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(dialog.FileName, documents() + "/OldPage1");
    QCOMPARE(contentOf(existing), QByteArray("the first full page"));

    // The second pass answers Yes, so the save goes through to the existing full path.
    answerer.answerNext(QMessageBox::Yes);
    whenDialogShows([](QFileDialog *fileDialog) {
        fileDialog->selectFile("OldPage1");
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    QVERIFY(dialog.ShowSave());
    QCOMPARE(dialog.FileName, existing);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestCommonDialog::realOpenDialogSelectsFirstFilterAndPreset()
{
    const QString folder = documents() + "/real-open";
    writeFile(folder + "/CurrentPage.cbk", "page");
    CommonDialog dialog(&m_owner);
    dialog.FileName = folder + "/Currentpage.cbk";
    dialog.DialogTitle = "CheckBook files only";
    dialog.Filter = kOpenFilter;

    QString filterShown;
    QStringList selectedShown;
    whenDialogShows([&](QFileDialog *fileDialog) {
        filterShown = fileDialog->selectedNameFilter();
        selectedShown = fileDialog->selectedFiles();
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    QVERIFY(dialog.ShowOpen());
    QCOMPARE(filterShown, QString("CheckBook files (*.cbk)"));
    // The preset asked for Currentpage.cbk but only CurrentPage.cbk exists, so the real dialog
    // preselects its case-insensitive match.
    QCOMPARE(selectedShown, QStringList { folder + "/CurrentPage.cbk" });
    QCOMPARE(dialog.FileName, folder + "/CurrentPage.cbk");
}

void TestCommonDialog::realDialogNeverReadsListedFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("probe"); // a file whose content would tell another type than its name
    const QString special = documents() + "/special";
    QDir().mkpath(special);
    // Opening a FIFO for reading blocks until a writer opens it, so a dialog that opened listed
    // files to read them would stop here. One pipe has the .cbk extension and one has none.
    writeFile(special + "/sniffed", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    ::mkfifo(QFile::encodeName(special + "/pipe.cbk").constData(), 0600);
    ::mkfifo(QFile::encodeName(special + "/pipe").constData(), 0600);
    QTest::newRow("pipes beside a PDF without extension") << special << "sniffed";
    // Reading /proc/kmsg waits for kernel messages, so it is another file that can block a reader.
    QTest::newRow("/proc") << "/proc" << "kmsg";
}

void TestCommonDialog::realDialogNeverReadsListedFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, probe);
    CommonDialog dialog(&m_owner);
    dialog.FileName = folder + "/new.cbk";
    dialog.Filter = "All files(*.*)|*.*";

    QString probeType;
    int listed = 0;
    whenDialogShows([&](QFileDialog *fileDialog) {
        auto *model = fileDialog->findChild<QFileSystemModel *>();
        QModelIndex index;
        // QFileSystemModel fills itself in the background, so the probe's index is polled every 20
        // ms for up to 5 s until the probe has a type.
        for (int waited = 0; waited < 5000 && probeType.isEmpty(); waited += 20) {
            QTest::qWait(20);
            index = model->index(folder + "/" + probe);
            probeType = index.isValid() ? model->type(index) : QString();
        }
        // The count checked below proves the folder really was listed, so an empty listing can't
        // pass as a dialog that read nothing.
        listed = model->rowCount(model->index(folder));
        fileDialog->reject();
    });
    {
        // The watchdog guards only the modal ShowSave. Leaving the braces disarms it and joins its
        // thread.
        const Watchdog watchdog(std::chrono::seconds(60));
        QVERIFY(!dialog.ShowSave());
    }
    QVERIFY(listed > 0);
    // The type check is skipped only when /proc/kmsg doesn't exist. Otherwise the type must have
    // come from the name alone: it is not empty and does not contain PDF.
    if (probe != "kmsg" || QFileInfo::exists(folder + "/" + probe))
        QVERIFY2(!probeType.isEmpty() && !probeType.contains("PDF"), qPrintable(probeType));
}

void TestCommonDialog::failedSaveDoesNotSetTheNextStartFolder()
{
    const QString good = documents() + "/good";
    const QString bad = documents() + "/bad";
    QVERIFY(QDir().mkpath(good) && QDir().mkpath(bad));
    CommonDialog dialog(&m_owner);
    CommonDialog::answerNextWith(good + "/page.cbk");
    QVERIFY(dialog.ShowSave());
    CommonDialog::answerNextWith(bad + "/page.cbk");
    QVERIFY(dialog.ShowSave());
    // The failure is reported after the save into bad, so the start folder goes back to good.
    CommonDialog::saveFailed();

    CommonDialog::cancelNext();
    dialog.FileName = "next.cbk";
    QVERIFY(!dialog.ShowSave());
    QCOMPARE(CommonDialog::lastRequest().folder, good);

    // A save that worked there makes it the folder used last.
    CommonDialog::answerNextWith(bad + "/page.cbk");
    QVERIFY(dialog.ShowSave());
    CommonDialog::cancelNext();
    dialog.FileName = "next.cbk";
    QVERIFY(!dialog.ShowSave());
    QCOMPARE(CommonDialog::lastRequest().folder, bad);
}

QUILLANE_TEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
