#pragma once

#include "history/FolderWatch.h"
#include "history/HistoryLedger.h"
#include "pages/FolderPages.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

class QTimer;

namespace quillane {

// Reads a folder's pages on a worker thread and hands them over in batches
// (or merged into a ledger there, so the window's thread never merges), then watches the folder: when a page file is saved there (by this program
// or any other), the files that changed are read again, soon after the last
// change. Only changed files are read; an unchanged folder costs nothing.
class HistoryLoader : public QObject {
    Q_OBJECT
public:
    // How long after a change the folder is looked at again: writers replace
    // files in steps (temporary file, rename), and one look should see them done.
    static constexpr int kSettleMs = 150;
    // How long stopping waits for the worker to end. It looks for a stop
    // between two files, so it ends at once unless the system holds it in
    // a read; then it is left to end alone, and its results are dropped.
    static constexpr int kStopWaitMs = 500;

    explicit HistoryLoader(QObject *parent = nullptr);
    ~HistoryLoader() override;

    // Starts reading the folder; pages already known with these stamps are
    // not read again. A load under way is stopped first.
    void load(const QString &folder, const FolderPages::Known &known, const PageReader::Options &options);
    // The same, the ledger built on the worker: it starts as `shown` (the
    // ledger the window shows now), takes the pages read in as the window
    // would, and is handed over whole (ledgerBuilt), so the window's thread
    // only swaps it in.
    // `arrange`, when given, runs there on the ledger after every merge (a
    // view's sort, say), so that nothing of that size is left for the window.
    using Arrange = std::function<void(HistoryLedger &)>;
    void loadLedger(const QString &folder, const HistoryLedger &shown, const PageReader::Options &options,
                    Arrange arrange = {});
    bool isLoading() const { return m_worker != nullptr; }
    QString folder() const { return m_folder; }

signals:
    void pagesRead(QVector<quillane::FolderPage> pages, int done, int total);
    // loadLedger: the folder's ledger as far as it is read, for the receiver
    // to take (move) whole; the last comes just before loaded(), with the
    // files gone from the folder left out.
    void ledgerBuilt(std::shared_ptr<quillane::HistoryLedger> ledger, int done, int total);
    // Every page file the folder holds now; error set when it cannot be listed.
    void loaded(const quillane::FolderScan &scan);
    // A file in the folder changed: the caller reloads with its stamps.
    void folderChanged();

private:
    struct WorkerLink;

    void start(const QString &folder, const FolderPages::Known &known, const PageReader::Options &options,
               std::shared_ptr<HistoryLedger> building, Arrange arrange = {});
    void stop();
    void folderWritten();

    QString m_folder;
    QPointer<QThread> m_worker;
    std::shared_ptr<WorkerLink> m_link;
    FolderWatch *m_watch;
    QTimer *m_settle;
    bool m_changedWhileLoading = false; // looked at again once the load is done
};

} // namespace quillane
