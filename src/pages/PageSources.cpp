#include "pages/PageSources.h"

#include <QDir>
#include <QFileInfo>

namespace quillane {

PageSourceList collectPageSources(const QStringList &paths)
{
    PageSourceList list;
    if (paths.isEmpty()) {
        list.error = QStringLiteral("no page file or folder given");
        return list;
    }
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (!info.exists() && !info.isSymLink()) {
            list.error = QStringLiteral("%1: no such file or folder").arg(shown);
            return list;
        }
        if (!info.isDir()) {
            list.sources.append({info.fileName(), path, std::nullopt});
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
            list.sources.append({QFileInfo(page).fileName(), page, std::nullopt, true});
    }
    return list;
}

QStringList filesOf(const QVector<PageSource> &sources)
{
    QStringList files;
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
    if (!info.isReadable() || !info.isExecutable()) {
        *error = QStringLiteral("%1: the folder cannot be read (permission denied)").arg(shown);
        return {};
    }
    // Name filters ignore case: "OLDPAGE1.CBK" is a page too.
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.cbk")},
                                                             QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries)
        files.append(entry.filePath());
    return files;
}

} // namespace quillane
