/*
 * Turns the paths given into page sources. A file stands for itself, and a folder expands to its
 * .cbk entries. A page reached twice is kept once, keyed by its canonical path. The first bad path
 * stops the walk with the error set. Sources gathered before it stay in the list.
 */
#include "pages/PageSources.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace quillane {

PageSourceList collectPageSources(const QStringList &paths)
{
    PageSourceList list;
    if (paths.isEmpty()) {
        list.error = QStringLiteral("no page file or folder given");
        return list;
    }
    // A page named twice (say, its folder and itself) is one page, read once.
    QSet<QString> seen;
    // The first path to reach a page wins, along with its name and inFolder flag. A folder and
    // then a file inside it therefore keep the page as a folder page, which is left out rather
    // than failing when unreadable.
    const auto addPage = [&](const QString &name, const QString &file, bool inFolder) {
        // A link to nothing has no canonical path: it stands for itself.
        QString identity = QFileInfo(file).canonicalFilePath();
        if (identity.isEmpty())
            identity = QFileInfo(file).absoluteFilePath();
        if (!seen.contains(identity)) {
            seen.insert(identity);
            list.sources.append({name, file, std::nullopt, inFolder});
        }
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        // A link to nothing fails exists() but is still let through as a page, so reading it
        // reports the link.
        if (!info.exists() && !info.isSymLink()) {
            list.error = QStringLiteral("%1: no such file or folder").arg(shown);
            return list;
        }
        // Anything that is not a folder is a page whatever its extension, a dead link included.
        if (!info.isDir()) {
            addPage(info.fileName(), path, false);
            continue;
        }
        const QStringList pages = pageFilesIn(path, &list.error);
        if (!list.error.isEmpty())
            return list;
        if (pages.isEmpty()) {
            list.error = QStringLiteral("%1: the folder holds no page files (*.cbk)").arg(shown);
            return list;
        }
        for (const QString &page : pages)
            addPage(QFileInfo(page).fileName(), page, true);
    }
    return list;
}

QStringList filesOf(const QVector<PageSource> &sources)
{
    QStringList files;
    // Pages on screen have an empty path and add nothing.
    for (const PageSource &source : sources)
        if (!source.filePath.isEmpty())
            files.append(source.filePath);
    return files;
}

QStringList pageFilesIn(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.isDir()) {
        *error = QStringLiteral("%1: no such folder").arg(shown);
        return {};
    }
    // Listing a folder needs both read and search (execute) permission.
    if (!info.isReadable() || !info.isExecutable()) {
        *error = QStringLiteral("%1: the folder cannot be read (permission denied)").arg(shown);
        return {};
    }
    // Name filters ignore case: "OLDPAGE1.CBK" is a page too.
    QStringList files;
    // Hidden and System bring in hidden entries and special entries such as dead links, so these
    // become pages and say why when read; entries come sorted by name.
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.cbk")},
                                                             QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries)
        files.append(entry.filePath());
    return files;
}

} // namespace quillane
