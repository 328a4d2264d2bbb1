// What making a page save durable costs: a full register page (225 fields)
// saved 20 times in the documents folder's file system, with and without the
// sync of the folder after the rename, and that folder sync alone. Medians.

#include "fieldfile/DurableSave.h"
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/NamedFieldSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quillane;

namespace {
constexpr int kSaves = 20;

NamedFieldSet fullPage()
{
    NamedFieldSet set;
    for (int key = 1; key <= 225; ++key)
        set.write(NamedFieldSet::nameKey(key), QStringLiteral("  entry %1\r\n1,234.56").arg(key));
    return set;
}

// The median of kSaves timed runs, in milliseconds; negative on failure.
double medianMs(const std::function<bool()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < kSaves; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The save as it was before the folder sync: QSaveFile alone.
bool saveWithoutFolderSync(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A folder on the disk home lives on, not a memory file system.
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/.bench-durablesave-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("CurrentPage.cbk"));
    const NamedFieldSet page = fullPage();
    const QByteArray bytes = FieldFileFormat::encode(page);

    const double durable = medianMs([&] { return NamedFieldFile::save(page, path).ok(); });
    const double plain = medianMs([&] { return saveWithoutFolderSync(bytes, path); });
    const double folderSync = medianMs([&] {
        return saveWithoutFolderSync(bytes, path) && syncFolderOf(path).isEmpty();
    }) - plain;
    if (durable < 0 || plain < 0 || folderSync < -plain)
        return 1;
    std::printf(
        "fieldfile: page save (225 fields, %lld bytes), median of %d saves\n", qint64(bytes.size()), kSaves);
    std::printf("  %-36s %7.2f ms\n", "durable save (folder synced)", durable);
    std::printf("  %-36s %7.2f ms\n", "save without the folder sync", plain);
    std::printf("  %-36s %7.2f ms\n", "one folder sync adds", durable - plain);
    std::printf("  %-36s %7.2f ms\n", "  (save + folder sync, less the save)", folderSync);
    return 0;
}
