// Reading a whole file within a size limit, without waiting on what is not a
// file, and telling from its stamp whether a file may have changed.
#include "fieldfile/BoundedFileRead.h"
#include "fieldfile/NamedFieldFile.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Rewrites a file in place (same inode), as an editor that does not rename does.
void overwriteInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), ssize_t(bytes.size()));
    ::close(fd);
}

void setModified(const QString &path, const timespec &modified)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, modified };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec modifiedOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mtim;
}

long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Long enough for the clock that stamps change times to move on.
void letTheClockTick()
{
    QTest::qSleep(30);
}

} // namespace

class TestBoundedFileRead : public QObject {
    Q_OBJECT
private slots:
    // First: the process's peak memory is still low.
    void hugeFileIsRefusedWithoutBeingRead();
    void sizesAroundTheLimit_data();
    void sizesAroundTheLimit();
    void whatIsNotAFileIsRefusedAtOnce_data();
    void whatIsNotAFileIsRefusedAtOnce();
    void fieldFileOverTheLimitIsTooLarge();
    void stampSeesARewriteOfTheSameSizeWithItsTimeSetBack_data();
    void stampSeesARewriteOfTheSameSizeWithItsTimeSetBack();
    void stampOfAFreshChangeIsNotSettled();
};

void TestBoundedFileRead::hugeFileIsRefusedWithoutBeingRead()
{
    // A field file header announcing nearly 4 GiB, in a sparse file of 256 MiB.
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.cbk");
    writeBytes(path, QByteArray("QNFS\0\0\0\x01\xff\xff\xff\x00", 12));
    constexpr qint64 kSize = qint64(256) << 20;
    QVERIFY(QFile::resize(path, kSize));

    const long before = peakResidentKiB();
    const BoundedFileRead read = readBoundedFile(path, 100'000);
    const FieldFileLoadResult loaded = NamedFieldFile::load(path, 100'000);
    const long grownKiB = peakResidentKiB() - before;

    QCOMPARE(read.failure, BoundedFileRead::Failure::TooLarge);
    QVERIFY(read.bytes.isEmpty());
    QCOMPARE(read.size, kSize);
    QCOMPARE(read.reason,
        QString("The file is 268,435,456 bytes long; no file of this kind is longer than 100,000 bytes."));
    QVERIFY(!loaded.ok());
    QVERIFY(loaded.isTooLarge());
    QVERIFY(loaded.isUnreadable());
    QCOMPARE(loaded.errorText(), read.reason);
    QVERIFY2(grownKiB < 16 * 1024, qPrintable(QString("peak memory grew by %1 KiB").arg(grownKiB)));
}

void TestBoundedFileRead::sizesAroundTheLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");

    QTest::newRow("empty") << 0 << qint64(10) << true;
    QTest::newRow("one under") << 9 << qint64(10) << true;
    QTest::newRow("exactly the limit") << 10 << qint64(10) << true;
    QTest::newRow("one over") << 11 << qint64(10) << false;
    QTest::newRow("limit zero, empty file") << 0 << qint64(0) << true;
    QTest::newRow("limit zero, one byte") << 1 << qint64(0) << false;
    QTest::newRow("no limit, several read steps") << (3 << 20) + 7 << qint64(-1) << true;
}

void TestBoundedFileRead::sizesAroundTheLimit()
{
    QFETCH(int, size);
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    writeBytes(path, bytes);

    const BoundedFileRead result = readBoundedFile(path, limit);
    QCOMPARE(result.ok(), read);
    QCOMPARE(result.size, qint64(size));
    if (read) {
        QCOMPARE(result.bytes, bytes);
        QVERIFY(result.reason.isEmpty());
    } else {
        QCOMPARE(result.failure, BoundedFileRead::Failure::TooLarge);
        QVERIFY(result.bytes.isEmpty());
    }
}

void TestBoundedFileRead::whatIsNotAFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("reason");

    const int notAFile = int(BoundedFileRead::Failure::NotAFile);
    QTest::newRow("pipe with no writer") << "fifo" << notAFile << "Not a regular file.";
    QTest::newRow("link to a pipe") << "link to fifo" << notAFile << "Not a regular file.";
    QTest::newRow("folder") << "folder" << notAFile << "Not a regular file.";
    QTest::newRow("missing") << "missing" << int(BoundedFileRead::Failure::Missing) << "No such file.";
    QTest::newRow("dangling link") << "dangling" << int(BoundedFileRead::Failure::Missing) << "No such file.";
}

void TestBoundedFileRead::whatIsNotAFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.cbk");
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link to fifo")
        QVERIFY(QFile::link(dir.filePath("fifo"), path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("gone"), path));

    // A blocking open of a pipe without a writer would never return.
    const BoundedFileRead read = readBoundedFile(path, 1000);
    QFETCH(int, failure);
    QFETCH(QString, reason);
    QCOMPARE(int(read.failure), failure);
    QCOMPARE(read.reason, reason);
    QVERIFY(read.bytes.isEmpty());
    const FieldFileLoadResult loaded = NamedFieldFile::load(path);
    QVERIFY(loaded.isUnreadable());
    QCOMPARE(loaded.errorText(), reason);
}

void TestBoundedFileRead::fieldFileOverTheLimitIsTooLarge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("set.cbk");
    NamedFieldSet set;
    set.write("Name1", QString(100, QChar('x')));
    QVERIFY(NamedFieldFile::save(set, path).ok());
    const qint64 size = QFileInfo(path).size();

    const FieldFileLoadResult fits = NamedFieldFile::load(path, size);
    QVERIFY(fits.ok());
    QCOMPARE(fits.set()->read("Name1"), QString(100, QChar('x')));
    const FieldFileLoadResult over = NamedFieldFile::load(path, size - 1);
    QVERIFY(!over.ok());
    QVERIFY(over.isTooLarge());
    QCOMPARE(over.errorText(),
        QString("The file is %1 bytes long; no file of this kind is longer than %2 bytes.").arg(size).arg(size - 1));
}

void TestBoundedFileRead::stampSeesARewriteOfTheSameSizeWithItsTimeSetBack_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written in place") << true;
    QTest::newRow("replaced by a rename") << false;
}

void TestBoundedFileRead::stampSeesARewriteOfTheSameSizeWithItsTimeSetBack()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString path = dir.filePath("Page1.cbk");
    writeBytes(path, "amount 86.42");
    const timespec original = modifiedOf(path);
    const FileStamp before = FileStamp::of(path);
    QCOMPARE(before.size, qint64(12));
    QCOMPARE(FileStamp::of(path), before);

    letTheClockTick();
    if (inPlace) {
        overwriteInPlace(path, "amount 99.99");
    } else {
        writeBytes(dir.filePath("new"), "amount 99.99");
        QCOMPARE(::rename(QFile::encodeName(dir.filePath("new")).constData(), QFile::encodeName(path).constData()), 0);
    }
    setModified(path, original);

    const FileStamp after = FileStamp::of(path);
    QCOMPARE(after.size, before.size);
    QCOMPARE(after.modifiedNs, before.modifiedNs);
    QVERIFY(after != before);
    QVERIFY(!before.unchangedAt(after));
    QCOMPARE(after.inode == before.inode, inPlace);
}

void TestBoundedFileRead::stampOfAFreshChangeIsNotSettled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh");
    writeBytes(path, "x");
    const FileStamp fresh = FileStamp::of(path);
    QVERIFY(!fresh.settled);
    // Changed in the same tick, it could look the same: never taken as unchanged.
    QVERIFY(!fresh.unchangedAt(FileStamp::of(path)));

    // A file changed long ago is known unchanged while its stamp stays.
    const FileStamp old = FileStamp::of("/usr/bin/env");
    QVERIFY(old.size > 0);
    QVERIFY(old.settled);
    QVERIFY(old.unchangedAt(FileStamp::of("/usr/bin/env")));

    const FileStamp none = FileStamp::of(dir.filePath("missing"));
    QCOMPARE(none.size, qint64(-1));
    QVERIFY(!none.unchangedAt(FileStamp::of(dir.filePath("missing"))));
}

QUILLANE_TEST_MAIN(TestBoundedFileRead)
#include "tst_boundedfileread.moc"
