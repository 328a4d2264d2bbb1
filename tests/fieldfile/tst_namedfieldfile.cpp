/*
 * Tests how NamedFieldFile saves a NamedFieldSet to disk and loads it back. The cases are round
 * trips, a smaller set saved over a larger file, readers that need only some keys, foreign or
 * damaged bytes that are refused without the file being touched, missing paths and folders, failed
 * saves that must leave the old file and no stray entries, owner-only permissions, and loading
 * from an in-memory device. Qt Test runs init() before every test function, so each test gets a
 * fresh temporary folder from path(), and names like page.cbk never carry over between tests.
 */
#include "fieldfile/NamedFieldFile.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>

using namespace quillane;

namespace {

// Keys come from nameKey(k), so numberedSet(3) holds Name1..Name3 with values "value 1".."value
// 3"; the prefix lets one test tell an old save from a new one.
NamedFieldSet numberedSet(int count, const QString &prefix = "value ")
{
    NamedFieldSet set;
    for (int k = 1; k <= count; ++k)
        set.write(NamedFieldSet::nameKey(k), prefix + QString::number(k));
    return set;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so comparing against expected content
    // still fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here is recorded, but these macros return only from this helper, not from the
    // calling test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList numberedKeys(int count)
{
    QStringList keys;
    for (int k = 1; k <= count; ++k)
        keys.append(NamedFieldSet::nameKey(k));
    return keys;
}

} // namespace

class TestNamedFieldFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundTripKeepsHeaderTextsAndEmptyValues();
    void smallSetOverLargerFileLoadsTheSmallSet();
    void pageFileServesAReaderOfFewerKeys();
    void foreignOrDamagedFileFailsAndStaysUnchanged_data();
    void foreignOrDamagedFileFailsAndStaysUnchanged();
    void missingFileFailsAndIsNotCreated();
    void folderIsNotLoaded();
    void failedSaveReportsReasonAndKeepsOldFile_data();
    void failedSaveReportsReasonAndKeepsOldFile();
    void saveOnAFullDiskFailsAndKeepsOldFile();
    void ownerOnlyFileIsPrivate();
    void loadsFromSequentialDevice();

private:
    // Held by pointer so init() can replace it: the previous folder is destroyed, and by
    // QTemporaryDir's default it is removed with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestNamedFieldFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestNamedFieldFile::roundTripKeepsHeaderTextsAndEmptyValues()
{
    // Starts from 225 numbered keys, then overwrites four of them with an empty value and with
    // multi-line header texts padded by leading blanks.
    NamedFieldSet set = numberedSet(225);
    set.write("Name1", "");
    set.write("Name223", QString(44, ' ') + "\r\n" + QString(9, ' ') + "Description of Transaction\r\n");
    set.write("Name225", " Chk.\r\n No.\r\n");
    set.write("Name224", QString(20, ' ') + "Date\r\n");

    const FieldFileSaveResult saved = NamedFieldFile::save(set, path("Currentpage.cbk"));
    QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
    const FieldFileLoadResult loaded = NamedFieldFile::load(path("Currentpage.cbk"));
    QVERIFY2(loaded.ok(), qPrintable(loaded.errorText()));
    QCOMPARE(*loaded.set(), set);
    // An empty value must load as present and empty, not as an absent key.
    QCOMPARE(loaded.set()->read("Name1"), std::optional<QString>(""));
}

void TestNamedFieldFile::smallSetOverLargerFileLoadsTheSmallSet()
{
    const QString file = path("page.cbk");
    QVERIFY(NamedFieldFile::save(numberedSet(225, "a much longer old value "), file).ok());
    NamedFieldSet small;
    small.write("Name1", "-3");
    // The second save must leave no trace of the first: Name2..Name225 and the longer old values
    // must not come back.
    QVERIFY(NamedFieldFile::save(small, file).ok());

    const FieldFileLoadResult loaded = NamedFieldFile::load(file);
    QVERIFY(loaded.ok());
    QCOMPARE(*loaded.set(), small);
}

void TestNamedFieldFile::pageFileServesAReaderOfFewerKeys()
{
    QVERIFY(NamedFieldFile::save(numberedSet(225), path("page.cbk")).ok());
    const FieldFileLoadResult loaded = NamedFieldFile::load(path("page.cbk"));
    QVERIFY(loaded.ok());
    // readEach returns the values in the order of the keys asked for, so the 160th entry is
    // Name160's value.
    const std::optional<QStringList> cardValues = loaded.set()->readEach(numberedKeys(160));
    QVERIFY(cardValues);
    QCOMPARE(cardValues->size(), 160);
    QCOMPARE(cardValues->last(), QString("value 160"));
    // The reverse fails: a 160-key set cannot satisfy a reader that needs all 225 keys, and
    // readEach then gives no list at all.
    QVERIFY(!numberedSet(160).readEach(numberedKeys(225)));
}

void TestNamedFieldFile::foreignOrDamagedFileFailsAndStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray valid = numberedSet(20).toBytes();
    QByteArray random(2048, '\0');
    // A fixed seed keeps the random row the same on every run.
    QRandomGenerator generator(7);
    for (char &c : random)
        c = char(generator.bounded(256));
    QByteArray forged = valid;
    // In the header built by the format tests, byte 8 is the first, most significant byte of the
    // big-endian payload-length word.
    forged[8] = '\x7F'; // payload length far beyond the file

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("Always save this page as Currentpage.cbk.\r\n");
    QTest::newRow("encrypted file") << random;
    QTest::newRow("truncated") << valid.left(valid.size() / 2);
    // Twelve bytes is exactly the header: a 4-byte magic, a version word and a length word.
    QTest::newRow("header only") << valid.left(12);
    QTest::newRow("forged length") << forged;
}

void TestNamedFieldFile::foreignOrDamagedFileFailsAndStaysUnchanged()
{
    QFETCH(QByteArray, content);
    const QString file = path("other.cbk");
    writeBytes(file, content);
    const QDateTime modified = QFileInfo(file).lastModified();

    const FieldFileLoadResult loaded = NamedFieldFile::load(file);
    QVERIFY(!loaded.ok());
    QVERIFY(!loaded.errorText().isEmpty());
    // A refused load must not rewrite or touch the file: both its bytes and its modification time
    // are checked.
    QCOMPARE(readAll(file), content);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

void TestNamedFieldFile::missingFileFailsAndIsNotCreated()
{
    const QString file = path("Currentpage.cbk");
    QVERIFY(!NamedFieldFile::load(file).ok());
    QVERIFY(!QFileInfo::exists(file));
    // Loading must create neither the file nor any missing parent folders.
    QVERIFY(!NamedFieldFile::load(path("no/such/folder/page.cbk")).ok());
    QVERIFY(!QFileInfo::exists(path("no")));
}

void TestNamedFieldFile::folderIsNotLoaded()
{
    QVERIFY(QDir(m_dir->path()).mkdir("folder.cbk"));
    QVERIFY(!NamedFieldFile::load(path("folder.cbk")).ok());
}

void TestNamedFieldFile::failedSaveReportsReasonAndKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    // Three paths that cannot be written: the parent folder is missing, the name is taken by a
    // folder, or the parent is a plain file.
    QTest::newRow("folder missing") << "missing/page.cbk";
    QTest::newRow("name is a folder") << "folder";
    QTest::newRow("parent is a file") << "plain.txt/page.cbk";
}

void TestNamedFieldFile::failedSaveReportsReasonAndKeepsOldFile()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkpath("folder"));
    writeBytes(path("plain.txt"), "kept");

    const FieldFileSaveResult saved = NamedFieldFile::save(numberedSet(3), path(name));
    QVERIFY(!saved.ok());
    QVERIFY(!saved.errorText().isEmpty());
    QCOMPARE(readAll(path("plain.txt")), QByteArray("kept"));
    QVERIFY(QFileInfo(path("folder")).isDir());
    // The folder must hold exactly its two entries afterwards, so a failed save may leave no
    // temporary or partial file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList({ "folder", "plain.txt" }));
}

void TestNamedFieldFile::saveOnAFullDiskFailsAndKeepsOldFile()
{
    // A file-size limit stands in for a full disk: writes stop short.
    const QString file = path("page.cbk");
    QVERIFY(NamedFieldFile::save(numberedSet(3, "old "), file).ok());
    const QByteArray before = readAll(file);

    // Writing past RLIMIT_FSIZE otherwise raises SIGXFSZ, which ends the process; ignored, the
    // write fails instead and save must report it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // 512 bytes is far below 225 values of at least 40 characters each, so the save cannot finish,
    // while the old three-value file was written before the limit was set.
    limited.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const FieldFileSaveResult saved = NamedFieldFile::save(numberedSet(225, QString(40, 'x')), file);
    // The limit is restored before any check, because a failing check returns at once and would
    // leave later tests limited.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

    QVERIFY(!saved.ok());
    QVERIFY(!saved.errorText().isEmpty());
    QCOMPARE(readAll(file), before);
    // Only page.cbk may remain, with its old bytes; no temporary file may be left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "page.cbk" }));
}

void TestNamedFieldFile::ownerOnlyFileIsPrivate()
{
    const QString file = path("cards.ccf");
    QVERIFY(NamedFieldFile::save(numberedSet(160), file, NamedFieldFile::Access::OwnerOnly).ok());
    const QFileDevice::Permissions other
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // None of the read or write bits for group or others may be set on the saved file.
    QCOMPARE(QFileInfo(file).permissions() & other, QFileDevice::Permissions());
    QVERIFY(NamedFieldFile::load(file).ok());
}

void TestNamedFieldFile::loadsFromSequentialDevice()
{
    // Bytes after the set's own form are ignored when loading from a device.
    QByteArray bytes = numberedSet(225).toBytes() + "trailing";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const FieldFileLoadResult loaded = NamedFieldFile::load(buffer);
    QVERIFY(loaded.ok());
    QCOMPARE(*loaded.set(), numberedSet(225));
}

QUILLANE_TEST_MAIN(TestNamedFieldFile)
#include "tst_namedfieldfile.moc"
