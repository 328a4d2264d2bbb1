// The register page's recovery copy as a model: the file, and the pause
// that keeps it in step with a page of plain texts.
#include "fieldfile/NamedFieldFile.h"
#include "register/PageRecovery.h"
#include "register/PageRecoveryFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/RegisterPageTexts.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quillane;
using namespace std::chrono_literals;

namespace {

// Tests the register page's recovery copy from two sides. PageRecoveryFile writes and reads a
// RecoveryCopy (every field text, the source file and the change time) as a private file.
// PageRecovery keeps that file in step with a RegisterPageTexts page. Each test reports events by
// hand: pageChanged after edits, pageMatches on open or save, then pageCleared, pageTyped,
// restoredFrom, discardLeftCopy and keepNow on the way out. Changes reach the file only after a
// single-shot pause, which each later change restarts, so checks wait past the pause or poll with
// QTRY. An earlier run's copy, reported by leftCopy, stays untouched until it is restored and
// saved, or discarded.
constexpr auto kShortPause = 100ms;

// Lists the page's texts in field order, so index field - 1 holds that field's text; this is the
// same order a copy's texts are compared in.
QStringList textsOf(const RegisterTexts &page)
{
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(page.text(field));
    return texts;
}

RecoveryCopy sampleCopy()
{
    RecoveryCopy copy;
    // Every fifth field (5, 10, 15, ...) stays empty, and the others carry leading spaces and a
    // CRLF line break, so a round trip must keep empty texts, surrounding whitespace and line
    // breaks exactly.
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        copy.texts.append(field % 5 ? QStringLiteral("  text %1\r\nline").arg(field) : QString());
    copy.sourceFile = QStringLiteral("/home/someone/Documents/Currentpage.cbk");
    // A fixed UTC time with milliseconds, so the read-back time has to match to the millisecond.
    copy.changedAt = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);
    return copy;
}

// Writes exactly these bytes at path, for tests that need a file of given content; a failed open
// is recorded as a test failure.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the key-value set the tests treat as a whole copy: one RegisterGrid key per field, plus
// RecoveredFrom and ChangedAt in ISO form with milliseconds; the damaged cases are made by
// altering it.
NamedFieldSet setOf(const RecoveryCopy &copy)
{
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), copy.texts.at(field - 1));
    set.write("RecoveredFrom", copy.sourceFile);
    set.write("ChangedAt", copy.changedAt.toString(Qt::ISODateWithMs));
    return set;
}

} // namespace

class TestPageRecovery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stateFolderFollowsTheBaseDirectories_data();
    void stateFolderFollowsTheBaseDirectories();
    void copyKeepsEveryTextPrivately();
    void damagedCopyIsNoCopy_data();
    void damagedCopyIsNoCopy();
    void changesReachTheCopyAfterThePause();
    void furtherChangesPostponeTheWrite();
    void pageBackToItsSavedStateRemovesTheCopy();
    void openOrSaveRemovesTheCopyAtOnce();
    void endingWritesAtOnceAndOnlyWhatIsPending();
    void restoredCopyStaysUntilSaved();
    void leftCopyIsHeldWhileUnanswered_data();
    void leftCopyIsHeldWhileUnanswered();
    void pageBackToAnOpenedStateLeavesAnEarlierCopy();
    void clearedPageKeepsTheCopyOfThePageBefore_data();
    void clearedPageKeepsTheCopyOfThePageBefore();
    void failingWriteIsQuietAndTriedAgain();

private:
    // Made afresh by init before each test, so every test starts with no state folder and no copy;
    // replacing it removes the previous temporary folder with all that was written there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The copy lies two folders down, in state/quillane, so a write has to make both folders
    // first; failingWriteIsQuietAndTriedAgain blocks the first of them.
    QString copyPath() const { return m_dir->filePath("state/quillane/recovered-page.cbk"); }
};

void TestPageRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPageRecovery::stateFolderFollowsTheBaseDirectories_data()
{
    QTest::addColumn<QByteArray>("xdgStateHome");
    QTest::addColumn<QString>("folder");
    const QString home = QDir::homePath();
    // An absolute XDG_STATE_HOME gives that path with quillane appended.
    QTest::newRow("set") << QByteArray("/srv/state") << "/srv/state/quillane";
    // A null value stands for an unset variable, which falls back to .local/state under the home
    // folder.
    QTest::newRow("unset") << QByteArray() << home + "/.local/state/quillane";
    // A relative value is ignored and gives the same fallback as unset.
    QTest::newRow("relative, ignored") << QByteArray("state") << home + "/.local/state/quillane";
}

void TestPageRecovery::stateFolderFollowsTheBaseDirectories()
{
    QFETCH(QByteArray, xdgStateHome);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // Only a null QByteArray unsets the variable; an empty but non-null one would set it to an
    // empty value.
    if (xdgStateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdgStateHome);
    const QString found = PageRecoveryFile::stateFolder();
    const QString path = PageRecoveryFile::defaultPath();
    // Put back before any comparison, because a failing QCOMPARE returns from the test and would
    // leave the variable changed for the tests after it.
    qputenv("XDG_STATE_HOME", saved);
    QCOMPARE(found, folder);
    // defaultPath must lie directly inside the folder that stateFolder returned.
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
}

void TestPageRecovery::copyKeepsEveryTextPrivately()
{
    // PageRecoveryFile used on its own, with no page, for a write-then-read round trip.
    const PageRecoveryFile file(copyPath());
    const RecoveryCopy copy = sampleCopy();
    QVERIFY(file.write(copy).ok());

    const std::optional<RecoveryCopy> read = file.read();
    QVERIFY(read);
    QCOMPARE(read->texts, copy.texts);
    QCOMPARE(read->sourceFile, copy.sourceFile);
    QCOMPARE(read->changedAt, copy.changedAt);
    // Owner, group and others (the "user" bits only repeat the owner's): 0600.
    const int ownerGroupOthers = 0x7077;
    // The mask keeps the owner bits (0x7000), group bits (0x0070) and others bits (0x0007), so any
    // group or others access fails the comparison.
    QCOMPARE(int(QFileInfo(copyPath()).permissions()) & ownerGroupOthers,
        int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The copy is a page file of its own: every page key is there.
    const FieldFileLoadResult asPage = NamedFieldFile::load(copyPath());
    QVERIFY(asPage.ok() && asPage.set()->readEach(RegisterGrid::keyNames()));
}

void TestPageRecovery::damagedCopyIsNoCopy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const RecoveryCopy copy = sampleCopy();
    // A whole copy except for ChangedAt, which holds a word instead of an ISO time.
    NamedFieldSet noTime = setOf(copy);
    noTime.write("ChangedAt", "yesterday");
    NamedFieldSet missingText;
    // Every key of a whole copy except Name200, so exactly one field text is missing; setOf
    // depends only on copy, so rebuilding it on each pass gives the same set.
    for (const QString &key : setOf(copy).keys())
        if (key != "Name200")
            missingText.write(key, setOf(copy).read(key).value());
    // Only the field texts, without RecoveredFrom and ChangedAt.
    NamedFieldSet plainPage;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        plainPage.write(RegisterGrid::keyName(field), copy.texts.at(field - 1));

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not a field file") << QByteArray("Name1=100\nName2=101\n");
    // A whole copy cut after its first 900 bytes, so its later keys are lost or broken off.
    QTest::newRow("cut short") << setOf(copy).toBytes().left(900);
    QTest::newRow("time unreadable") << noTime.toBytes();
    QTest::newRow("a text missing") << missingText.toBytes();
    QTest::newRow("a page file without time and source") << plainPage.toBytes();
}

void TestPageRecovery::damagedCopyIsNoCopy()
{
    QFETCH(QByteArray, bytes);
    // writeBytes makes no folders, so the state folders are made here first.
    QVERIFY(QDir().mkpath(QFileInfo(copyPath()).absolutePath()));
    writeBytes(copyPath(), bytes);

    RegisterPageTexts page;
    // The constructor reads any copy already at the path; every row here must come out as no left
    // copy.
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    QVERIFY(!recovery.leftCopy());
    QVERIFY(!QFile::exists(copyPath())); // removed, so the next start is the usual one
}

void TestPageRecovery::changesReachTheCopyAfterThePause()
{
    RegisterPageTexts page;
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    // Names the source file the copy will record; the page matches it, so there is no copy yet.
    recovery.pageMatches("/docs/March.cbk");
    const QDateTime before = QDateTime::currentDateTime();
    page.setText(4, "Rent");
    recovery.pageChanged();
    // Straight after the change, before the pause runs out, the file must not exist yet.
    QVERIFY(!QFile::exists(copyPath()));

    // QTRY_VERIFY polls while running the event loop, which is what lets the pause's timer fire.
    QTRY_VERIFY(QFile::exists(copyPath()));
    const std::optional<RecoveryCopy> copy = recovery.file().read();
    QVERIFY(copy);
    QCOMPARE(copy->texts, textsOf(page));
    QCOMPARE(copy->sourceFile, QStringLiteral("/docs/March.cbk"));
    // changedAt must fall between the moment before the edit, less one millisecond of slack, and
    // now.
    QVERIFY(copy->changedAt >= before.addMSecs(-1) && copy->changedAt <= QDateTime::currentDateTime());

    // The pause is a single shot: once it has run, no timer is left.
    const QTimer *pause = recovery.findChild<QTimer *>();
    // findChild finds the pause as a QTimer child of the PageRecovery object.
    QVERIFY(pause && pause->isSingleShot() && !pause->isActive());
}

void TestPageRecovery::furtherChangesPostponeTheWrite()
{
    RegisterPageTexts page;
    // A 600 ms pause with changes 300 ms apart, so each change restarts the pause before it can
    // run out.
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, 600ms);
    QElapsedTimer sinceLastChange;
    // Types "R", "Re", "Ren" and "Rent" into field 4, one reported change per step.
    for (int key = 0; key < 4; ++key) {
        page.setText(4, QString("Rent").left(key + 1));
        recovery.pageChanged();
        sinceLastChange.start();
        // qWait runs the event loop, so a pause that had run out would already have written the
        // file.
        QTest::qWait(300);
        // Typing at this pace keeps postponing the write (checked only when
        // the machine kept the pace, too).
        if (sinceLastChange.elapsed() < 550)
            QVERIFY(!QFile::exists(copyPath()));
    }
    // After the last change a full pause passes, and the copy holds the final text at index 3,
    // which is field 4.
    QTRY_VERIFY(QFile::exists(copyPath()));
    QCOMPARE(recovery.file().read()->texts.at(3), QStringLiteral("Rent"));
}

void TestPageRecovery::pageBackToItsSavedStateRemovesTheCopy()
{
    RegisterPageTexts page;
    // Text already there when the PageRecovery is made counts as the page's saved state.
    page.setText(4, "Rent");
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    page.setText(4, "Rent and gas");
    recovery.pageChanged();
    QTRY_VERIFY(QFile::exists(copyPath()));

    // Once the page is back in that state, the copy this run wrote goes away rather than being
    // rewritten.
    page.setText(4, "Rent");
    recovery.pageChanged();
    QTRY_VERIFY(!QFile::exists(copyPath()));
}

void TestPageRecovery::openOrSaveRemovesTheCopyAtOnce()
{
    RegisterPageTexts page;
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    page.setText(4, "Rent");
    recovery.pageChanged();
    QTRY_VERIFY(QFile::exists(copyPath()));

    // A change is still pending when the save arrives.
    page.setText(5, "12");
    recovery.pageChanged();
    recovery.pageMatches("/docs/CurrentPage.cbk"); // saved before the pause ran out
    QVERIFY(!QFile::exists(copyPath()));
    // Waits out three pauses: the pending change must not write once the page matches a file.
    QTest::qWait(3 * kShortPause.count());
    QVERIFY(!QFile::exists(copyPath()));
    // Nothing is pending at the end either, so no copy comes back.
    recovery.keepNow();
    QVERIFY(!QFile::exists(copyPath()));
}

void TestPageRecovery::endingWritesAtOnceAndOnlyWhatIsPending()
{
    RegisterPageTexts page;
    // A 60 s pause never runs out during the test, so only keepNow can write the copy.
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, 60s);
    page.setText(4, "Rent");
    recovery.pageChanged();
    // keepNow writes the pending change at once, without waiting for the pause.
    recovery.keepNow();
    QVERIFY(QFile::exists(copyPath()));
    QCOMPARE(recovery.file().read()->texts, textsOf(page));

    // Nothing pending: ending writes nothing more.
    QFile::remove(copyPath());
    recovery.keepNow();
    QVERIFY(!QFile::exists(copyPath()));
}

void TestPageRecovery::clearedPageKeepsTheCopyOfThePageBefore_data()
{
    QTest::addColumn<QString>("after"); // what the user does on the emptied page
    QTest::addColumn<QString>("copy"); // "before", "emptied" or "none"
    // Only typing after pageTyped replaces the copy from before the clear; the carry alone and
    // ending keep it, and saving removes it.
    QTest::newRow("nothing") << "nothing"
                             << "before";
    QTest::newRow("the application ends") << "end"
                                          << "before";
    QTest::newRow("types, then pauses") << "type"
                                        << "emptied";
    QTest::newRow("saves") << "save"
                           << "none";
}

void TestPageRecovery::clearedPageKeepsTheCopyOfThePageBefore()
{
    QFETCH(QString, after);
    QFETCH(QString, copy);
    RegisterPageTexts page;
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    page.setText(4, "Rent");
    page.setText(5, "12");
    recovery.pageChanged();
    const QStringList before = textsOf(page);

    // pageCleared receives the texts from before the clear and writes them as the copy at once.
    recovery.pageCleared(before);
    QVERIFY(QFile::exists(copyPath())); // at once: the clear may be the last thing before a crash
    QCOMPARE(recovery.file().read()->texts, before);
    page.setText(4, QString());
    page.setText(5, QString());
    page.setText(1, "88"); // the carry
    recovery.pageChanged();
    // The change that puts in the carry outlasts the pause, yet must not overwrite the copy from
    // before the clear.
    QTest::qWait(3 * kShortPause.count());

    if (after == "end") {
        recovery.keepNow();
    } else if (after == "type") {
        // pageTyped marks real typing, so the changes after it count as the emptied page's own.
        recovery.pageTyped();
        page.setText(4, "Gas");
        recovery.pageChanged();
        QTest::qWait(3 * kShortPause.count());
    } else if (after == "save") {
        // Saving removes even the copy from before the clear.
        recovery.pageMatches("/docs/CurrentPage.cbk");
    }
    if (copy == "none") {
        QVERIFY(!QFile::exists(copyPath()));
        return;
    }
    const std::optional<RecoveryCopy> kept = recovery.file().read();
    QVERIFY(kept);
    // The "emptied" row expects the page as it is now, holding the carry in field 1 and "Gas" in
    // field 4.
    QCOMPARE(kept->texts, copy == "before" ? before : textsOf(page));
}

void TestPageRecovery::restoredCopyStaysUntilSaved()
{
    const PageRecoveryFile file(copyPath());
    const RecoveryCopy left = sampleCopy();
    // A copy as an earlier run would leave it, written before the PageRecovery is made.
    QVERIFY(file.write(left).ok());

    RegisterPageTexts page;
    PageRecovery recovery(page, file, nullptr, kShortPause);
    const std::optional<RecoveryCopy> copy = recovery.leftCopy();
    QVERIFY(copy);
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        page.setText(field, copy->texts.at(field - 1));
    recovery.pageChanged(); // as filling the page reports it
    // restoredFrom comes after the page has been filled from the copy, so the change reported just
    // before must not replace the earlier run's copy.
    recovery.restoredFrom(*copy);

    QTest::qWait(3 * kShortPause.count());
    // Even ending keeps the restored copy exactly as it was.
    recovery.keepNow();
    QCOMPARE(file.read()->changedAt, left.changedAt); // still the earlier run's changes

    // A real edit after the restore rewrites the copy with the new text, yet the copy keeps the
    // earlier run's source file.
    page.setText(4, "Rent");
    recovery.pageChanged();
    QTRY_COMPARE(file.read()->texts.at(3), QStringLiteral("Rent"));
    QCOMPARE(file.read()->sourceFile, left.sourceFile);

    // Saving the restored page is what finally removes the copy.
    recovery.pageMatches("/docs/CurrentPage.cbk");
    QVERIFY(!file.exists());
}

// The question about an earlier run's copy may stay open for a while; the
// page behind it (empty, or changed meanwhile) must not touch that copy.
void TestPageRecovery::leftCopyIsHeldWhileUnanswered_data()
{
    // Each row combines whether the page is edited while the question is open with one of the two
    // answers.
    QTest::addColumn<bool>("pageChangesMeanwhile");
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty page, restored") << false << "restore";
    QTest::newRow("empty page, discarded") << false << "discard";
    QTest::newRow("page changed, restored") << true << "restore";
    QTest::newRow("page changed, discarded") << true << "discard";
}

void TestPageRecovery::leftCopyIsHeldWhileUnanswered()
{
    QFETCH(bool, pageChangesMeanwhile);
    QFETCH(QString, answer);
    const PageRecoveryFile file(copyPath());
    const RecoveryCopy left = sampleCopy();
    QVERIFY(file.write(left).ok());

    RegisterPageTexts page;
    PageRecovery recovery(page, file, nullptr, kShortPause);
    recovery.pageChanged(); // the page coming up reports a change
    const std::optional<RecoveryCopy> copy = recovery.leftCopy();
    QVERIFY(copy);
    if (pageChangesMeanwhile) {
        page.setText(4, "typed while asked");
        recovery.pageChanged();
    }
    // Five pauses pass and keepNow runs, yet the earlier run's copy keeps both its texts and its
    // time.
    QTest::qWait(5 * kShortPause.count()); // the question stays open
    recovery.keepNow();
    QVERIFY(file.exists());
    QCOMPARE(file.read()->texts, left.texts);
    QCOMPARE(file.read()->changedAt, left.changedAt);

    if (answer == "restore") {
        // Restoring fills the page from the copy and reports the change, as the application does.
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            page.setText(field, copy->texts.at(field - 1));
        recovery.pageChanged();
        recovery.restoredFrom(*copy);
        QTest::qWait(3 * kShortPause.count());
        recovery.keepNow();
        QCOMPARE(file.read()->texts, left.texts); // restored, untouched: still there
    } else {
        // Discarding removes the earlier copy at once; typing done while asked is still pending,
        // so it is written after the pause.
        recovery.discardLeftCopy();
        QVERIFY(!file.exists());
        // What was typed meanwhile is this run's own and gets its copy.
        if (pageChangesMeanwhile)
            QTRY_COMPARE(file.read().value_or(RecoveryCopy()).texts.value(3), QStringLiteral("typed while asked"));
        else
            QTest::qWait(3 * kShortPause.count());
        // A copy exists afterwards only when the page was edited while the question was open.
        QCOMPARE(file.exists(), pageChangesMeanwhile);
    }
}

// Only a copy this run wrote may go when the page is back to its file; an
// earlier run's copy holds typing that no file has.
void TestPageRecovery::pageBackToAnOpenedStateLeavesAnEarlierCopy()
{
    // An earlier run's copy is on disk before the PageRecovery is made.
    const PageRecoveryFile file(copyPath());
    const RecoveryCopy left = sampleCopy();
    QVERIFY(file.write(left).ok());

    RegisterPageTexts page;
    PageRecovery recovery(page, file, nullptr, kShortPause);
    page.setText(4, "Rent");
    recovery.pageChanged();
    page.setText(4, QString());
    recovery.pageChanged(); // back to the empty page it started as
    QTest::qWait(3 * kShortPause.count());
    // After the pause the earlier run's copy is still there, neither removed nor overwritten.
    QVERIFY(file.exists());
    QCOMPARE(file.read()->texts, left.texts);
}

void TestPageRecovery::failingWriteIsQuietAndTriedAgain()
{
    // The state folder would have to be made inside a plain file.
    writeBytes(m_dir->filePath("state"), "not a folder");
    RegisterPageTexts page;
    PageRecovery recovery(page, PageRecoveryFile(copyPath()), nullptr, kShortPause);
    page.setText(4, "Rent");
    recovery.pageChanged();
    QTest::qWait(3 * kShortPause.count());
    // The failed write made no folder and no copy; only the blocking file is in the temporary
    // folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList { "state" });

    // Once the folder can be made, the pending change gets there on the way out.
    QVERIFY(QFile::remove(m_dir->filePath("state")));
    // The change stays pending after the failure, so keepNow tries the write again, and this time
    // it succeeds.
    recovery.keepNow();
    QVERIFY(QFile::exists(copyPath()));
}

QUILLANE_TEST_MAIN(TestPageRecovery)
#include "tst_pagerecovery.moc"
