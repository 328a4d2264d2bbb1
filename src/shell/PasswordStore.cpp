#include "shell/PasswordStore.h"

#include "common/AppInfo.h"
#include "fieldfile/DurableSave.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {
namespace {
constexpr char kKey[] = "Settings/PassSet";

QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kApplicationTitle));
}

// The settings file holds the password hash: only its owner may read it,
// whatever the umask. Created private before the first write, since a
// replacing save keeps the mode of the file it replaces.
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

bool isHashString(const QString &value)
{
    return value.startsWith(QLatin1String("$argon2"));
}

// Hashes with libsodium's interactive limits (Argon2id, 64 MiB).
QString hashOf(const QString &password)
{
    if (password.isEmpty())
        return {};
    QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}
} // namespace

QString PasswordStore::storedValue()
{
    return settings().value(QString::fromLatin1(kKey)).toString();
}

bool PasswordStore::matches(const QString &typed) const
{
    const QString stored = storedValue();
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isHashString(stored)) {
        if (stored != typed)
            return false;
        store(typed); // upgrade a hand-edited clear value to a hash
        return true;
    }
    QByteArray bytes = typed.toUtf8();
    const QByteArray hash = stored.toLatin1();
    const bool ok = crypto_pwhash_str_verify(
                        hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return ok;
}

QString PasswordStore::store(const QString &password) const
{
    const QString hash = hashOf(password);
    if (!password.isEmpty() && hash.isEmpty())
        return QStringLiteral("The password could not be protected (out of memory).");
    QSettings s = settings();
    makeOwnerOnly(s.fileName());
    s.setValue(QString::fromLatin1(kKey), hash);
    s.sync();
    makeOwnerOnly(s.fileName());
    if (s.status() != QSettings::NoError)
        return QStringLiteral("The password could not be saved to %1: %2")
            .arg(s.fileName(), whyNotWritable(s.fileName()));
    // QSettings renamed the new file into place; the folder makes it last.
    if (const QString reason = syncFolderOf(s.fileName()); !reason.isEmpty())
        return QStringLiteral("The password could not be saved to %1: %2")
            .arg(s.fileName(), replacedButNotOnDisk(reason));
    return {};
}

} // namespace quillane
