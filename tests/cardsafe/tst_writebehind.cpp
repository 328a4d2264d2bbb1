// The threads that write and sync a file while its content is still being
// sealed: order kept, failures reported, nothing left running.

#include "cardsafe/BackgroundSync.h"
#include "cardsafe/WriteBehind.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <unistd.h>

using namespace quillane;

namespace {
// Takes writes until a byte limit; blocks each write until released.
class TestDevice : public QIODevice {
public:
    explicit TestDevice(qint64 limit = -1)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray written;
    std::atomic_int writes { 0 };
    std::atomic_bool held { false };
    std::atomic_bool entered { false };

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        entered = true;
        while (held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++writes;
        if (m_limit >= 0 && written.size() + size > m_limit)
            return -1;
        written.append(data, size);
        return size;
    }

private:
    qint64 m_limit;
};

// Fills the next free buffer with size bytes of value and queues it.
bool queue(WriteBehind &writer, qint64 size, char value)
{
    StreamBuffer *buffer = writer.freeBuffer();
    if (!buffer)
        return false;
    std::memset(buffer->data(), value, std::size_t(size));
    writer.submit(size);
    return true;
}
} // namespace

class TestWriteBehind : public QObject {
    Q_OBJECT
private slots:
    void writesEverythingInOrder();
    void failedWriteStopsTheQueue();
    void destroyedWithWritesQueued();
    void syncFailureIsKept();
    void syncsOnRequest();
};

void TestWriteBehind::writesEverythingInOrder()
{
    TestDevice device;
    QByteArray expected;
    {
        WriteBehind writer(device, 300);
        for (int i = 0; i < 40; ++i) {
            const qint64 size = (i * 37) % 301; // empty and full buffers too
            QVERIFY(queue(writer, size, char('a' + i % 26)));
            expected.append(QByteArray(int(size), char('a' + i % 26)));
        }
        QVERIFY(writer.finish());
    }
    QCOMPARE(device.written, expected);
}

void TestWriteBehind::failedWriteStopsTheQueue()
{
    TestDevice device(250);
    WriteBehind writer(device, 100);
    int queued = 0;
    while (queued < 100 && queue(writer, 100, 'x'))
        ++queued;
    QVERIFY(queued < 100); // refused a buffer once a write had failed
    QVERIFY(!writer.finish());
    QCOMPARE(device.written.size(), 200);
    QCOMPARE(device.writes.load(), 3);
}

// Abandoning a run drops the queue: only the write under way is finished.
void TestWriteBehind::destroyedWithWritesQueued()
{
    TestDevice device;
    device.held = true;
    std::thread release;
    {
        WriteBehind writer(device, 10);
        for (int i = 0; i < 4; ++i)
            QVERIFY(queue(writer, 10, 'q'));
        QTRY_VERIFY(device.entered.load());
        release = std::thread([&device] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            device.held = false;
        });
    }
    release.join();
    QCOMPARE(device.writes.load(), 1);
}

void TestWriteBehind::syncFailureIsKept()
{
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    BackgroundSync syncer(pipeEnds[1]); // a pipe cannot be synced
    syncer.request();
    QCOMPARE(syncer.stop(), EINVAL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

void TestWriteBehind::syncsOnRequest()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    BackgroundSync syncer(file.handle());
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(file.write(QByteArray(4096, 's')), 4096);
        syncer.request();
    }
    QCOMPARE(syncer.stop(), 0);
    QCOMPARE(syncer.stop(), 0); // stopping twice is harmless
}

QUILLANE_TEST_MAIN(TestWriteBehind)
#include "tst_writebehind.moc"
