/*
 * Supplies the file dialog's icons and type names from each entry's name and kind alone. Folders
 * and files each get one generic icon, and a regular file's type comes from matching its name
 * against the MIME database.
 */
#include "shell/NameOnlyFileTypes.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace quillane {

NameOnlyFileTypes::NameOnlyFileTypes()
{
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon NameOnlyFileTypes::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    return QFileIconProvider::icon(File);
}

QString NameOnlyFileTypes::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QStringLiteral("Folder");
    if (!info.isFile())
        return QStringLiteral("Special file"); // a pipe, device or socket: never opened
    // MatchExtension looks only at the name, so nothing is read from the file.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace quillane
