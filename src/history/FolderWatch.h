#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace quillane {

// Tells when anything in one folder may have changed: an entry added,
// removed or renamed, a file in it written in place or its times set, or
// the folder itself gone. One inotify watch on the folder covers every file
// in it: watching each of 10,000 pages costs the system a watch apiece, and
// QFileSystemWatcher takes longer to add each path the more it holds.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // Watches this folder instead of the one before; an empty one: none.
    // False when the system refuses the watch (nothing is then watched).
    bool watch(const QString &folder);
    QString folder() const { return m_folder; }

signals:
    // Once for each batch of changes the system reports together.
    void changed();

private:
    void unwatch();
    void readChanges();

    QString m_folder;
    int m_fd = -1;
    int m_watch = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quillane
