/*
 * Turns a list of paths into page sources. A file is taken as given, and a folder adds each of its
 * *.cbk files in name order. The first path that is missing, a folder that cannot be read, or a
 * folder with no pages ends the work. The error is then set, and the sources gathered before it
 * are kept.
 */
#include "history/PageSources.h"

#include <QDir>
#include <QFileInfo>

namespace quillane {

PageSourceList collectPageSources(const QStringList &paths)
{
    PageSourceList list;
    // An empty list is an error, not an empty result.
    if (paths.isEmpty()) {
        list.error = QStringLiteral("no page file or folder given");
        return list;
    }
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (!info.exists()) {
            list.error = QStringLiteral("%1: no such file or folder").arg(shown);
            return list;
        }
        if (!info.isDir()) {
            // A file given by itself is taken whatever its suffix: only a folder's entries pass
            // the *.cbk filter.
            list.sources.append({info.fileName(), path, std::nullopt});
            continue;
        }
        const QDir folder(path);
        // Listing a folder's entries needs both read and execute permission on it.
        if (!info.isReadable() || !info.isExecutable()) {
            list.error = QStringLiteral("%1: the folder cannot be read (permission denied)").arg(shown);
            return list;
        }
        // Name filters ignore case: "OLDPAGE1.CBK" is a page too.
        const QFileInfoList pages = folder.entryInfoList({QStringLiteral("*.cbk")},
                                                         QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        if (pages.isEmpty()) {
            list.error = QStringLiteral("%1: the folder holds no page files (*.cbk)").arg(shown);
            return list;
        }
        for (const QFileInfo &page : pages)
            list.sources.append({page.fileName(), page.filePath(), std::nullopt});
    }
    return list;
}

} // namespace quillane
