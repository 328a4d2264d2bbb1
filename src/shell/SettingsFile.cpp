#include "shell/SettingsFile.h"

#include "common/AppInfo.h"
#include "fieldfile/DurableSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {
namespace {

// Only its owner may read the file, whatever the umask. Made private before
// the first write, since a replacing save keeps the mode of the file it
// replaces.
void makeOwnerOnly(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

// QSettings only says that writing failed; a test write beside the file
// brings out the system's reason ("No space left on device").
QString whyNotWritable(const QString &path)
{
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.write-test-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(4096, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    return QStringLiteral("The file could not be replaced.");
}

} // namespace

QSettings applicationSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle));
}

SettingSave storeSetting(const QString &key, const QVariant &value)
{
    return storeSettings([&](QSettings &settings) { settings.setValue(key, value); });
}

SettingSave storeSettings(const std::function<void(QSettings &settings)> &write)
{
    QSettings settings = applicationSettings();
    SettingSave save {settings.fileName(), {}};
    makeOwnerOnly(save.fileName);
    write(settings);
    settings.sync();
    makeOwnerOnly(save.fileName);
    if (settings.status() != QSettings::NoError) {
        save.reason = whyNotWritable(save.fileName);
        return save;
    }
    // QSettings renamed the new file into place; the folder makes it last.
    if (const QString reason = syncFolderOf(save.fileName); !reason.isEmpty())
        save.reason = replacedButNotOnDisk(reason);
    return save;
}

} // namespace quillane
