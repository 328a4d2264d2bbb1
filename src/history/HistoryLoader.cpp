#include "history/HistoryLoader.h"

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace quillane {
namespace {

// Watching a file costs the window's thread a system call and some
// bookkeeping: a folder of 10,000 pages is watched a slice at a time, so
// the window keeps answering meanwhile.
constexpr int kFilesWatchedAtOnce = 200;

} // namespace

HistoryLoader::HistoryLoader(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_settle(new QTimer(this))
    , m_watchMore(new QTimer(this))
{
    m_watchMore->setInterval(0);
    connect(m_watchMore, &QTimer::timeout, this, &HistoryLoader::watchSome);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &HistoryLoader::folderChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_settle, qOverload<>(&QTimer::start));
}

// What the loader and one worker share. The worker hands its results over
// only while the loader still wants them; the loader stops wanting them under
// the same lock, so nothing is posted to a loader that is going away.
struct HistoryLoader::WorkerLink {
    QMutex mutex;
    HistoryLoader *loader = nullptr; // null once the loader stopped listening
    std::atomic_bool stopRequested { false };

    // Runs deliver on the loader's thread, unless the loader stops listening
    // first. False when it no longer listens.
    bool post(const std::shared_ptr<WorkerLink> &self, std::function<void(HistoryLoader &)> deliver)
    {
        const QMutexLocker locker(&mutex);
        if (!loader)
            return false;
        HistoryLoader *target = loader;
        QMetaObject::invokeMethod(
            target,
            [self, target, deliver = std::move(deliver)] {
                if (!self->stopRequested)
                    deliver(*target);
            },
            Qt::QueuedConnection);
        return true;
    }

    void detach()
    {
        const QMutexLocker locker(&mutex);
        loader = nullptr;
        stopRequested = true;
    }
};

HistoryLoader::~HistoryLoader()
{
    stop();
}

void HistoryLoader::stop()
{
    if (!m_worker || !m_link)
        return;
    m_link->detach();
    QThread *worker = m_worker;
    m_worker.clear();
    // A worker that does not end in time deletes itself when it does.
    if (worker->wait(QDeadlineTimer(kStopWaitMs)))
        delete worker;
}

void HistoryLoader::load(const QString &folder, const FolderPages::Known &known, const PageReader::Options &options)
{
    start(folder, known, options, nullptr);
}

void HistoryLoader::loadLedger(const QString &folder, const HistoryLedger &shown, const PageReader::Options &options)
{
    start(folder, {}, options, std::make_shared<HistoryLedger>(shown, HistoryLedger::PagesOnly{}));
}

void HistoryLoader::start(const QString &folder, const FolderPages::Known &known, const PageReader::Options &options,
                          std::shared_ptr<HistoryLedger> building)
{
    stop();
    if (folder != m_folder) {
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        if (!m_watcher->files().isEmpty())
            m_watcher->removePaths(m_watcher->files());
        m_toWatch.clear();
        m_watchMore->stop();
        m_folder = folder;
    }
    m_settle->stop();
    auto link = std::make_shared<WorkerLink>();
    link->loader = this;
    m_link = link;
    // The worker alone holds the ledger it builds; each hand-over is a copy
    // of it (the pages' rows shared, not copied), the last the ledger itself.
    QThread *worker = QThread::create([link, folder, known, options, building = std::move(building)]() mutable {
        if (building)
            building->addPages({}); // its order and index, made here
        QVector<FolderPage> waiting;
        const auto handOver = [&](std::shared_ptr<HistoryLedger> ledger, int done, int total) {
            return link->post(link, [ledger = std::move(ledger), done, total](HistoryLoader &loader) {
                emit loader.ledgerBuilt(ledger, done, total);
            });
        };
        FolderScan scan = FolderPages::scan(
            folder, building ? building->knownPages() : known, options,
            [&](QVector<FolderPage> pages, int done, int total) {
                if (!building)
                    return link->post(link, [pages = std::move(pages), done, total](HistoryLoader &loader) mutable {
                        emit loader.pagesRead(std::move(pages), done, total);
                    });
                waiting.append(std::move(pages));
                if (!mergeNow(waiting.size(), building->pageCount()))
                    return !link->stopRequested;
                building->addPages(std::exchange(waiting, {}));
                return handOver(std::make_shared<HistoryLedger>(*building), done, total);
            },
            [&] { return bool(link->stopRequested); });
        if (building && !scan.stopped && !link->stopRequested) {
            if (!waiting.isEmpty())
                building->addPages(std::exchange(waiting, {}));
            if (scan.error.isEmpty())
                building->keepOnly(scan.present);
            const int total = int(scan.present.size());
            handOver(std::move(building), total, total);
        }
        link->post(link, [scan = std::move(scan)](HistoryLoader &loader) {
            loader.m_worker.clear();
            loader.watch(scan.present);
            emit loader.loaded(scan);
        });
    });
    m_worker = worker;
    connect(worker, &QThread::finished, worker, [worker] {
        // stop() deletes a worker it waited for; any other deletes itself.
        worker->deleteLater();
    });
    worker->start();
}

void HistoryLoader::watch(const QStringList &files)
{
    if (m_watcher->directories().isEmpty())
        m_watcher->addPath(m_folder);
    // Files are watched too: a program that writes a page in place, without a
    // rename, changes no folder entry.
    const QStringList watched = m_watcher->files();
    const QSet<QString> wanted(files.cbegin(), files.cend());
    for (const QString &file : watched) {
        if (!wanted.contains(file))
            m_watcher->removePath(file);
    }
    const QSet<QString> already(watched.cbegin(), watched.cend());
    m_toWatch.clear();
    for (const QString &file : files) {
        if (!already.contains(file))
            m_toWatch.append(file);
    }
    watchSome();
}

void HistoryLoader::watchSome()
{
    const QStringList some = m_toWatch.mid(0, kFilesWatchedAtOnce);
    m_toWatch.remove(0, some.size());
    if (!some.isEmpty())
        m_watcher->addPaths(some);
    if (m_toWatch.isEmpty())
        m_watchMore->stop();
    else
        m_watchMore->start();
}

} // namespace quillane
