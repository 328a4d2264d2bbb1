/*
 * Runs one encryption or decryption on its own std::thread, passing progress and the final result
 * back to the job's thread through queued calls. A shared cancel flag lets abandon, and the
 * destructor through it, stop the run and join the worker. deliver also joins, so isRunning stays
 * true until the result is handed over.
 */
#include "cardsafe/FileCryptJob.h"

#include "cardsafe/SecretWipe.h"

#include <QFileInfo>
#include <QMetaObject>

namespace quillane {
namespace {
// Process-wide; each worker copies it when it starts, so a change affects only later runs.
FileCryptJob::WorkerHook workerHook;
} // namespace

FileCryptJob::FileCryptJob(QObject *parent)
    : QObject(parent)
{
}

FileCryptJob::~FileCryptJob()
{
    abandon();
}

bool FileCryptJob::start(const QString &path, const QString &password, bool encrypting)
{
    if (isRunning())
        return false;
    // Each run gets a fresh flag, shared with the worker so it lives as long as either side.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const qint64 total = QFileInfo(path).size();
    // Whatever the worker posts to the job is dropped with the job, which
    // does not end before the worker has.
    FileCryptJob *self = this;
    m_worker = std::thread([self, cancel = m_cancel, path, password = unsharedCopy(password), encrypting,
                               total, hook = workerHook]() mutable {
        if (hook)
            hook(*cancel);
        QList<CryptoMessage> messages;
        const CryptoReporter collect = [&messages](const CryptoMessage &message) { messages.append(message); };
        StreamHooks hooks;
        hooks.cancel = cancel.get();
        hooks.progress = [self, total](qint64 done) {
            QMetaObject::invokeMethod(
                self, [self, done, total] { emit self->progress(done, total); }, Qt::QueuedConnection);
        };
        const FileCryptRun::Result result = encrypting ? FileCryptRun::encrypt(path, password, collect, hooks)
                                                       : FileCryptRun::decrypt(path, password, collect, hooks);
        // The worker's own copy of the password is wiped as soon as the run has used it.
        wipe(password);
        QMetaObject::invokeMethod(
            self, [self, result, messages] { self->deliver(result, messages); }, Qt::QueuedConnection);
    });
    return true;
}

void FileCryptJob::abandon()
{
    if (!isRunning())
        return;
    m_cancel->store(true);
    m_worker.join();
}

void FileCryptJob::setWorkerHookForTesting(WorkerHook hook)
{
    workerHook = std::move(hook);
}

void FileCryptJob::deliver(const FileCryptRun::Result &result, const QList<CryptoMessage> &messages)
{
    // Not joinable when abandon has already waited for the worker; the result is still emitted.
    if (m_worker.joinable())
        m_worker.join(); // it has handed over its result and is ending
    emit finished(result, messages);
}

} // namespace quillane
