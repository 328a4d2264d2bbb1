// Every kind of save survives a power cut: the content goes to a temporary
// file in the target's folder, that file is synced, then renamed or linked
// into place, and then the folder is synced, in this order. The system
// calls are recorded as the saves make them (SyscallRecorder).

#include "../booklet/BookletTestPages.h"
#include "../cardsafe/CryptoTestSupport.h"
#include "SyscallRecorder.h"
#include "booklet/BookletPage.h"
#include "cardsafe/FileCryptRun.h"
#include "cardsafe/frmCheck4.h"
#include "common/AppInfo.h"
#include "export/ExportRun.h"
#include "history/HistoryWindow.h"
#include "register/PageRecoveryFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/PasswordStore.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <map>
#include <optional>

using namespace quillane;
using namespace quillane::test;
using Kind = FileCall::Kind;

namespace {

// One save path per value; save() has a branch for each, and the data rows pair them with
// replacing and removal.
enum class Save {
    Page,
    CardTable,
    Calibration,
    Encrypt,
    Decrypt,
    RecoveryCopy,
    RecoveryRemoval,
    Settings,
    Export,
    ExportThroughLink,
    HistorySize,
};

// The folder a recorded open names: the folder itself for an unnamed
// temporary file or a folder, else the folder holding the file.
QString folderOf(const FileCall &open)
{
    const QString path = QString::fromStdString(open.path);
    return QDir::cleanPath(open.unnamed || open.folder ? path : QFileInfo(path).absolutePath());
}

// Cleaned so paths written with extra separators or "." parts compare equal to the target.
QString pathOf(const std::string &path)
{
    return QDir::cleanPath(QString::fromStdString(path));
}

// Checks the calls of one save of target (or its removal). An empty text
// when the order holds; otherwise which step is missing or out of place.
QString checkOrder(const std::vector<FileCall> &calls, const QString &target, bool removal)
{
    // Both the temporary file and the folder sync must be in this folder.
    const QString folder = QFileInfo(target).absolutePath();
    // Overwritten when a descriptor number is reused, so each entry is the file open under that
    // number at this point in the list.
    std::map<int, FileCall> openFiles; // by descriptor, as it stood at each call
    // Indices into calls; reset on each open so a reused descriptor does not inherit writes or
    // syncs of an earlier file.
    std::map<int, std::optional<std::size_t>> lastWrite, lastSync;
    std::optional<int> temporary; // the descriptor whose file became the target
    std::optional<std::size_t> placed; // the call that put the new file, or removed the old, in place
    // Lets a chain resolve: for example, /proc/self/fd/5 linked to a temporary name that is then
    // renamed onto the target still traces back to descriptor 5.
    std::map<std::string, int> linkedFrom; // named link → descriptor of an unnamed file

    const auto descriptorOf = [&](const std::string &path) -> std::optional<int> {
        // "/proc/self/fd/N" names an open descriptor; a name we linked earlier names its file.
        const QString name = QString::fromStdString(path);
        // "/proc/self/fd/" is 14 characters long, so mid(14) yields the number; "/proc/self/fd/7"
        // gives 7.
        if (name.startsWith("/proc/self/fd/"))
            return name.mid(14).toInt();
        if (const auto it = linkedFrom.find(path); it != linkedFrom.end())
            return it->second;
        // Only named opens are compared, since an unnamed file's recorded path is its folder.
        for (const auto &[fd, open] : openFiles)
            if (!open.unnamed && pathOf(open.path) == pathOf(path))
                return fd;
        return std::nullopt;
    };

    for (std::size_t i = 0; i < calls.size(); ++i) {
        const FileCall &call = calls[i];
        switch (call.kind) {
        case Kind::Open:
            openFiles[call.fd] = call;
            lastWrite[call.fd].reset();
            lastSync[call.fd].reset();
            break;
        case Kind::Write:
            lastWrite[call.fd] = i;
            break;
        // Only a sync of an open folder that is the target's folder, after the file was placed,
        // ends the check successfully; calls after it are not examined.
        case Kind::Sync:
            lastSync[call.fd] = i;
            if (placed && openFiles.count(call.fd) && openFiles[call.fd].folder
                && folderOf(openFiles[call.fd]) == folder)
                return {}; // the folder synced after the new name: done
            break;
        case Kind::Rename:
        case Kind::Link:
            // Renames and links to other names are only remembered for resolving later calls.
            if (pathOf(call.newPath) != target) {
                if (const std::optional<int> fd = descriptorOf(call.path))
                    linkedFrom[call.newPath] = *fd;
                break;
            }
            // When checking a removal, renames onto the target are ignored; only the unlink
            // counts.
            if (removal)
                break;
            temporary = descriptorOf(call.path);
            if (!temporary || !openFiles.count(*temporary))
                return QStringLiteral("%1 put in place from %2, a file not written here")
                    .arg(target, QString::fromStdString(call.path));
            if (folderOf(openFiles[*temporary]) != folder)
                return QStringLiteral("the temporary file is in %1, not in %2")
                    .arg(folderOf(openFiles[*temporary]), folder);
            if (!lastWrite[*temporary])
                return QStringLiteral("nothing written to the temporary file");
            // The sync's index must come after the last write: a write at 3, a sync at 5 and a
            // write at 6 fail.
            if (!lastSync[*temporary] || *lastSync[*temporary] < *lastWrite[*temporary])
                return QStringLiteral("the temporary file is not synced after its last write");
            // A later rename onto the target overwrites this and is checked again.
            placed = i;
            break;
        case Kind::Unlink:
            if (removal && pathOf(call.path) == target)
                placed = i;
            break;
        }
    }
    // Reaching the end means no matching folder sync followed the placement, or there was no
    // placement at all.
    if (!placed)
        return removal ? QStringLiteral("%1 not removed").arg(target)
                       : QStringLiteral("%1 neither renamed nor linked into place").arg(target);
    return QStringLiteral("the folder %1 is not synced after the file is %2")
        .arg(folder, removal ? QStringLiteral("removed") : QStringLiteral("put in place"));
}

QString settingsPath()
{
    // The native user-scope settings file for the application title; both settings rows expect the
    // save to land there.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle))
        .fileName();
}

RecoveryCopy someCopy()
{
    // Field n holds the text "n", so every field of the copy has content.
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(QString::number(field));
    return { texts, QStringLiteral("page.cbk"), QDateTime::currentDateTimeUtc() };
}

} // namespace

// Required so that Save can serve as a QTest data column type.
Q_DECLARE_METATYPE(Save)

class TestDurableSaves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveIsSyncedThroughItsFolder_data();
    void saveIsSyncedThroughItsFolder();
    void failedFolderSyncFailsTheSave();

private:
    // Starts recording, then makes one save of the kind: the file it saves
    // (or removes), or nothing when the save failed.
    std::optional<QString> save(Save kind, bool replacing);
    void prepareFile(const QString &path, bool replacing);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessageBoxAnswerer> m_boxes;
    CryptoMessages m_messages;
};

void TestDurableSaves::initTestCase()
{
    // Sets the test's key derivation cost for every encryption in this run, which includes the
    // card and encrypt/decrypt rows.
    clsCrypto::setKdfCostForTesting(kTestKdfCost);
}

void TestDurableSaves::init()
{
    // The canonical path: the calls name the folder as the program sees it.
    m_dir = std::make_unique<QTemporaryDir>(QDir(homePath()).canonicalPath() + "/saves-XXXXXX");
    QVERIFY(m_dir->isValid());
    // A fresh answerer per test, so seen() and unexpected() count only this test's boxes.
    m_boxes = std::make_unique<MessageBoxAnswerer>();
}

void TestDurableSaves::cleanup()
{
    // Cleared first so a test that failed midway leaves no forced failure behind.
    failFolderSyncsWith(0);
    // Stops recording even when save() returned early without reaching its own stop.
    stopRecording();
    // Every queued dialog answer must have been used, and no message box may have appeared
    // unasked.
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    QVERIFY(m_boxes->unexpected().isEmpty());
    m_boxes.reset();
    m_dir.reset();
}

void TestDurableSaves::saveIsSyncedThroughItsFolder_data()
{
    QTest::addColumn<Save>("kind");
    // The removal row is always replacing, so there is a recovery copy to remove.
    QTest::addColumn<bool>("replacing"); // an older file stands at the target
    QTest::addColumn<bool>("removal");
    QTest::addColumn<bool>("ownerOnly"); // the saved file stays private
    QTest::newRow("page, new file") << Save::Page << false << false << false;
    QTest::newRow("page, replacing") << Save::Page << true << false << false;
    QTest::newRow("card table, new file") << Save::CardTable << false << false << true;
    QTest::newRow("card table, replacing") << Save::CardTable << true << false << true;
    QTest::newRow("calibration, new file") << Save::Calibration << false << false << false;
    QTest::newRow("encrypt in place") << Save::Encrypt << true << false << false;
    QTest::newRow("decrypt in place") << Save::Decrypt << true << false << false;
    QTest::newRow("recovery copy, new") << Save::RecoveryCopy << false << false << true;
    QTest::newRow("recovery copy, replacing") << Save::RecoveryCopy << true << false << true;
    QTest::newRow("recovery copy removed") << Save::RecoveryRemoval << true << true << false;
    QTest::newRow("settings (password)") << Save::Settings << true << false << true;
    QTest::newRow("export, new file") << Save::Export << false << false << false;
    QTest::newRow("export, replacing") << Save::Export << true << false << false;
    QTest::newRow("export through a link to another folder") << Save::ExportThroughLink << true << false << false;
    QTest::newRow("settings (history window size)") << Save::HistorySize << true << false << true;
}

void TestDurableSaves::saveIsSyncedThroughItsFolder()
{
    QFETCH(Save, kind);
    QFETCH(bool, replacing);
    QFETCH(bool, removal);
    QFETCH(bool, ownerOnly);
    const std::optional<QString> target = save(kind, replacing);
    // Stopped right after the save, so only that save's calls are checked.
    const std::vector<FileCall> calls = stopRecording();
    QVERIFY2(target, "the save failed");
    const QString wrong = checkOrder(calls, *target, removal);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The target must exist after a save and be gone after a removal.
    QCOMPARE(QFileInfo::exists(*target), !removal);
    if (ownerOnly) {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        // No read or write bit for group or others may remain set.
        QCOMPARE(QFileInfo(*target).permissions() & others, QFileDevice::Permissions());
    }
}

// The replacement is made but may not last: the save fails, says why in the
// system's words, and says that the file may already be the new one.
void TestDurableSaves::failedFolderSyncFailsTheSave()
{
    frmCheck2 page;
    page.setFieldText(4, "new");
    const QString path = m_dir->filePath("page.cbk");
    // Answers the one error box the failed save shows.
    m_boxes->answerNext();
    failFolderSyncsWith(EIO);
    CommonDialog::answerNextWith(path);
    page.mnuSave->trigger();
    // Reset right after each failing step, so the checks and the next step are not affected.
    failFolderSyncsWith(0);
    QCOMPARE(m_boxes->seen().size(), 1);
    const QString message = m_boxes->seen().first().text;
    QVERIFY2(message.contains("Input/output error"), qPrintable(message));
    QVERIFY2(message.contains("may already hold the new content"), qPrintable(message));

    failFolderSyncsWith(EIO);
    // store() returns the reason text, which is empty on success.
    const QString reason = PasswordStore().store("secret");
    failFolderSyncsWith(0);
    QVERIFY2(reason.contains("Input/output error"), qPrintable(reason));

    const QString card = m_dir->filePath("cards.ccf");
    writeBytes(card, "card data");
    failFolderSyncsWith(EIO);
    const FileCryptRun::Result run = FileCryptRun::encrypt(card, "pw", m_messages.reporter());
    failFolderSyncsWith(0);
    // NotOnDisk: the replacement was made but its folder sync failed.
    QCOMPARE(int(run.outcome), int(FileCryptRun::Outcome::NotOnDisk));
    QVERIFY2(run.reason.contains("Input/output error"), qPrintable(run.reason));
}

void TestDurableSaves::prepareFile(const QString &path, bool replacing)
{
    // Replacing rows put an older file at the target, so the save has to replace it and not just
    // create it.
    if (replacing)
        writeBytes(path, "an older file");
}

// Each branch does its setup before startRecording(), so the files it writes (the older file, a
// first encryption, a stored password) are not recorded and cannot satisfy checkOrder.
std::optional<QString> TestDurableSaves::save(Save kind, bool replacing)
{
    switch (kind) {
    case Save::Page: {
        const QString path = m_dir->filePath("page.cbk");
        prepareFile(path, replacing);
        frmCheck2 page;
        // A typed field gives the page content to save.
        page.setFieldText(4, "groceries");
        // Answers the Save dialog with the target path.
        CommonDialog::answerNextWith(path);
        startRecording();
        page.mnuSave->trigger();
        return path;
    }
    case Save::CardTable: {
        const QString path = m_dir->filePath("cards.ccf");
        prepareFile(path, replacing);
        frmCheck4 page;
        page.setFieldText(1, "4111 1111 1111");
        m_boxes->answerNext(); // the reminder to encrypt
        CommonDialog::answerNextWith(path);
        startRecording();
        page.mnuSave->trigger();
        return path;
    }
    case Save::Calibration: {
        const QString path = m_dir->filePath("offset.cal");
        auto page = makeBookletPage(BookletVariant::Shaded);
        // If the booklet page never completes its passes, the save is not attempted.
        if (!waitForPasses(page.get()))
            return std::nullopt;
        CommonDialog::answerNextWith(path);
        startRecording();
        page->mnusave->trigger();
        return path;
    }
    case Save::Encrypt:
    case Save::Decrypt: {
        const QString path = m_dir->filePath("cards.ccf");
        // Three whole chunks and 5 bytes more, so the data ends in a partial chunk.
        writeBytes(path, noise(3 * int(StreamCipher::kChunkSize) + 5, 1));
        // The decrypt row needs an encrypted file, made before recording starts.
        if (kind == Save::Decrypt)
            FileCryptRun::encrypt(path, "pw", m_messages.reporter());
        startRecording();
        const FileCryptRun::Result run = kind == Save::Encrypt
            ? FileCryptRun::encrypt(path, "pw", m_messages.reporter())
            : FileCryptRun::decrypt(path, "pw", m_messages.reporter());
        // Only a finished replacement counts; any other outcome fails the row.
        if (run.outcome != FileCryptRun::Outcome::Replaced)
            return std::nullopt;
        return path;
    }
    case Save::RecoveryCopy:
    case Save::RecoveryRemoval: {
        // Kept in a subfolder, so the folder to sync is state/ and not the test folder.
        const PageRecoveryFile copy(m_dir->filePath("state/recovered-page.cbk"));
        // Writes a first copy outside the recording so the recorded write replaces it, or the
        // removal has something to remove.
        if (replacing && !copy.write(someCopy()).ok())
            return std::nullopt;
        startRecording();
        if (kind == Save::RecoveryRemoval)
            copy.remove();
        else if (!copy.write(someCopy()).ok())
            return std::nullopt;
        return copy.path();
    }
    case Save::Export:
    case Save::ExportThroughLink: {
        // The link row puts the real file in a subfolder and saves through a link in the test
        // folder; the returned path is the real file, so the temporary file and the folder sync
        // are expected in elsewhere/.
        const QString path = m_dir->filePath(kind == Save::Export ? "export.csv" : "elsewhere/export.csv");
        QDir().mkpath(QFileInfo(path).absolutePath());
        prepareFile(path, replacing);
        QString written = path;
        if (kind == Save::ExportThroughLink) {
            written = m_dir->filePath("latest.csv");
            QFile::link(path, written);
        }
        QStringList texts;
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            texts.append(QString());
        // Field numbers start at 1 while the list indices start at 0.
        texts[RegisterGrid::field(1, RegisterGrid::Column::Description) - 1] = "groceries";
        texts[RegisterGrid::field(1, RegisterGrid::Column::Payment) - 1] = "12.50";
        const PageSequence pages = PageSequence::scan({PageSource {"this page", {}, texts}}, {});
        startRecording();
        // writeFile returns an error text, which is empty on success.
        if (!ExportRun::writeFile(pages, ExportFormat::Csv, written).isEmpty())
            return std::nullopt;
        return path;
    }
    case Save::HistorySize: {
        // The settings file exists already, as it does once a password is set.
        if (!PasswordStore().store("secret").isEmpty())
            return std::nullopt;
        HistoryWindow window;
        window.resize(640, 400);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return std::nullopt;
        startRecording();
        // Closing the window is the save being checked.
        window.close();
        return settingsPath();
    }
    case Save::Settings: {
        // Recording starts before store(), so the password save itself is recorded.
        startRecording();
        if (!PasswordStore().store("secret").isEmpty())
            return std::nullopt;
        return settingsPath();
    }
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

QUILLANE_TEST_MAIN(TestDurableSaves)
#include "tst_durablesaves.moc"
