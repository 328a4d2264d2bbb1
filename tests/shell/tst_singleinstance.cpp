/*
 * Checks SingleInstance's lock file at a path inside a temporary directory: a second holder is
 * refused, the holder may ask again and keep it, a file left by a process that no longer runs is
 * taken over, and a lock is free again once its holder is destroyed. Each test makes its own
 * directory, so no lock crosses tests.
 */
#include "shell/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondHolderIsRefused();
    void lockOfACrashedRunIsTakenOver();
    void releasedLockCanBeTakenAgain();
};

void TestSingleInstance::secondHolderIsRefused()
{
    QTemporaryDir dir;
    SingleInstance first(dir.filePath("q.lock"));
    SingleInstance second(dir.filePath("q.lock"));
    QVERIFY(first.acquire());
    QVERIFY(first.acquire()); // asking again keeps it
    QVERIFY(!second.acquire());
}

void TestSingleInstance::lockOfACrashedRunIsTakenOver()
{
    // A lock file naming a process that no longer exists, as a crash leaves it.
    QProcess gone;
    gone.start("true");
    QVERIFY(gone.waitForFinished());
    // Once the process has finished, processId() can report 0; then 999999 is written as a pid
    // taken to name no running process.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;

    QTemporaryDir dir;
    QFile lock(dir.filePath("q.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nquillane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance next(dir.filePath("q.lock"));
    QVERIFY(next.acquire());
}

void TestSingleInstance::releasedLockCanBeTakenAgain()
{
    QTemporaryDir dir;
    {
        SingleInstance first(dir.filePath("q.lock"));
        QVERIFY(first.acquire());
    }
    SingleInstance second(dir.filePath("q.lock"));
    QVERIFY(second.acquire());
}

QUILLANE_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
