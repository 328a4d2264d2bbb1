#include "history/HistoryLoader.h"

#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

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

HistoryLoader::~HistoryLoader()
{
    stop();
}

void HistoryLoader::stop()
{
    if (!m_worker)
        return;
    *m_stop = true;
    // The worker stops between two pages; what it already posted is dropped
    // with this object's pending events.
    QThread *worker = m_worker;
    worker->wait();
    delete worker;
}

void HistoryLoader::load(const QString &folder, const FolderPages::Stamps &known, const PageReader::Options &options)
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
    auto stopFlag = std::make_shared<std::atomic_bool>(false);
    m_stop = stopFlag;
    QPointer<HistoryLoader> self(this);
    QThread *worker = QThread::create([self, folder, known, options, stopFlag] {
        FolderScan scan = FolderPages::scan(folder, known, options,
            [&](QVector<FolderPage> pages, int done, int total) {
                if (*stopFlag)
                    return false;
                QMetaObject::invokeMethod(self, [self, pages = std::move(pages), done, total, stopFlag]() mutable {
                    if (self && !*stopFlag)
                        emit self->pagesRead(std::move(pages), done, total);
                });
                return true;
            });
        QMetaObject::invokeMethod(self, [self, scan = std::move(scan), stopFlag] {
            if (!self || *stopFlag)
                return;
            self->m_worker.clear();
            self->watch(scan.present);
            emit self->loaded(scan);
        });
    });
    m_worker = worker;
    connect(worker, &QThread::finished, worker, [worker, self] {
        // Deleted here once it ran to its end; stop() deletes one it waited for.
        if (!self || self->m_worker != worker)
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
