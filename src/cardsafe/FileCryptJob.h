#pragma once

#include "cardsafe/FileCryptRun.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quillane {

// One FileCryptRun on a worker thread, so the windows stay alive while the
// key is derived and the file streamed. The engine's messages are collected
// and handed over with the result on the owner's thread, where they can be
// shown. Destroying a job that is still running cancels it and waits for the
// worker to stop (at most one key derivation and one batch of chunks): the
// original file is left as it was and the temporary file is removed.
class FileCryptJob : public QObject {
    Q_OBJECT
public:
    explicit FileCryptJob(QObject *parent = nullptr);
    ~FileCryptJob() override;

    bool isRunning() const { return m_worker.joinable(); }
    // Starts a run; refused (false) while one is going.
    bool start(const QString &path, const QString &password, bool encrypting);
    // Stops the run early and waits for the worker; the file stays as it was.
    void abandon();

    // Called on the worker at its start with the run's cancel flag; lets a
    // test hold a run going.
    using WorkerHook = std::function<void(const std::atomic_bool &cancel)>;
    static void setWorkerHookForTesting(WorkerHook hook);

signals:
    // Bytes of the file read so far, out of total.
    void progress(qint64 done, qint64 total);
    void finished(const quillane::FileCryptRun::Result &result, const QList<quillane::CryptoMessage> &messages);

private:
    void deliver(const FileCryptRun::Result &result, const QList<CryptoMessage> &messages);

    std::thread m_worker;
    std::shared_ptr<std::atomic_bool> m_cancel;
};

} // namespace quillane
