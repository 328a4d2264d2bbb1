#include "history/HistoryLoader.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <utility>

namespace quillane {
HistoryLoader::HistoryLoader(QObject *parent)
    : QObject(parent)
    , m_watch(new FolderWatch(this))
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &HistoryLoader::folderChanged);
    connect(m_watch, &FolderWatch::changed, this, &HistoryLoader::folderWritten);
}

void HistoryLoader::folderWritten()
{
    // A load under way is not started again for it: what it may have
    // missed is looked at once it is done.
    if (m_worker)
        m_changedWhileLoading = true;
    else
        m_settle->start();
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

void HistoryLoader::loadLedger(const QString &folder, const HistoryLedger &shown, const PageReader::Options &options,
                               Arrange arrange)
{
    start(folder, {}, options, std::make_shared<HistoryLedger>(shown, HistoryLedger::PagesOnly{}), std::move(arrange));
}

void HistoryLoader::start(const QString &folder, const FolderPages::Known &known, const PageReader::Options &options,
                          std::shared_ptr<HistoryLedger> building, Arrange arrange)
{
    stop();
    m_folder = folder;
    // Watched from before the scan, so that nothing written while it runs is missed.
    m_watch->watch(folder);
    m_settle->stop();
    m_changedWhileLoading = false;
    auto link = std::make_shared<WorkerLink>();
    link->loader = this;
    m_link = link;
    // The worker alone holds the ledger it builds; each hand-over is a copy
    // of it (the pages' rows shared, not copied), the last the ledger itself.
    QThread *worker = QThread::create([link, folder, known, options, building = std::move(building),
                                       arrange = std::move(arrange)]() mutable {
        const auto merge = [&](QVector<FolderPage> pages) {
            building->addPages(std::move(pages));
            if (arrange)
                arrange(*building);
        };
        if (building)
            merge({}); // its order and index, made here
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
                merge(std::exchange(waiting, {}));
                return handOver(std::make_shared<HistoryLedger>(*building), done, total);
            },
            [&] { return bool(link->stopRequested); });
        if (building && !scan.stopped && !link->stopRequested) {
            if (!waiting.isEmpty())
                merge(std::exchange(waiting, {}));
            if (scan.error.isEmpty()) {
                building->keepOnly(scan.present);
                if (arrange)
                    arrange(*building); // nothing to do unless pages went
            }
            const int total = int(scan.present.size());
            handOver(std::move(building), total, total);
        }
        link->post(link, [scan = std::move(scan)](HistoryLoader &loader) {
            loader.m_worker.clear();
            emit loader.loaded(scan);
            if (std::exchange(loader.m_changedWhileLoading, false))
                loader.m_settle->start();
        });
    });
    m_worker = worker;
    connect(worker, &QThread::finished, worker, [worker] {
        // stop() deletes a worker it waited for; any other deletes itself.
        worker->deleteLater();
    });
    worker->start();
}

} // namespace quillane
