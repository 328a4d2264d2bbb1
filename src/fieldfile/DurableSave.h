#pragma once

#include <QString>

class QFileDevice;
class QSaveFile;

namespace quillane {

// Every save of this program ends here. QSaveFile writes a temporary file
// beside the target, syncs it and renames (or, for a new file, links) it into
// place; but the new name lives in the folder, and until the folder itself is
// on disk a power cut can bring back the old file, or no file at all.
// These finish a save, a link or a removal by syncing the folder.

// Commits file and syncs its folder. An empty text on success; otherwise why
// not, ready for a message.
QString commitDurably(QSaveFile &file);

// Why writing or committing file failed, in the system's words where it
// gave any.
QString saveFailureReason(const QFileDevice &file);

// Syncs the folder that holds path, after a writer that renames by itself
// (QSettings) has finished. An empty text, or the system's reason.
QString syncFolderOf(const QString &path);

// Removes path and syncs its folder. An empty text (also when there was no
// such file), or the system's reason.
QString removeDurably(const QString &path);

// The message for a replacement that is done but whose folder could not be
// synced: reason is the system's.
QString replacedButNotOnDisk(const QString &reason);

} // namespace quillane
