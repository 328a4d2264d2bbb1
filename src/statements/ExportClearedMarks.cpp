/*
 * Loads each distinct folder's reconciliation record once, keyed by absolute folder path, and
 * returns a closure that marks a page by looking up its folder. A page with no file path falls
 * back to the first folder in the list. A load error is recorded as a problem, and that folder
 * still gets ClearedMarks built from whatever load returned.
 */
#include "statements/ExportClearedMarks.h"

#include "statements/ClearedMarks.h"

#include <QFileInfo>
#include <QHash>

namespace quillane {

ClearedMarking readClearedMarking(const QStringList &pageFiles)
{
    ClearedMarking marking;
    QHash<QString, ClearedMarks> byFolder;
    QString firstFolder;
    for (const QString &file : pageFiles) {
        const QString folder = QFileInfo(file).absolutePath();
        if (firstFolder.isEmpty())
            firstFolder = folder;
        // A folder is loaded once however many of its pages are listed.
        if (byFolder.contains(folder))
            continue;
        QString error;
        const QVector<Reconciliation> reconciliations = ReconciliationRecord::load(folder, &error);
        if (!error.isEmpty())
            marking.problems.append({error, 0, QStringLiteral("no row of its folder is marked cleared")});
        byFolder.insert(folder, ClearedMarks(reconciliations));
    }
    // The map and first folder are captured by value, so the closure keeps working after this
    // function returns.
    marking.mark = [byFolder, firstFolder](PageTransactions &page) {
        const QString folder = page.filePath.isEmpty() ? firstFolder : QFileInfo(page.filePath).absolutePath();
        const auto found = byFolder.constFind(folder);
        if (found != byFolder.constEnd())
            found->mark(page);
    };
    return marking;
}

} // namespace quillane
