/*
 * Keeps the login password as an Argon2id hash string under one settings key. store hashes the
 * text and writes it through storeSetting; matches reads the key afresh and checks the typed text
 * against it with libsodium. An empty value means no password, and a value without the argon2
 * prefix is compared as clear text.
 */
#include "shell/PasswordStore.h"

#include "shell/SettingsFile.h"

#include <QByteArray>

#include <sodium.h>

namespace quillane {
namespace {
constexpr char kKey[] = "Settings/PassSet";

bool isHashString(const QString &value)
{
    return value.startsWith(QLatin1String("$argon2"));
}

// Hashes with libsodium's interactive limits (Argon2id, 64 MiB).
QString hashOf(const QString &password)
{
    // Empty stays empty, so storing it clears the key and turns the password off.
    if (password.isEmpty())
        return {};
    QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wipes this UTF-8 copy of the password once hashing is done, whatever the result.
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    // A non-zero return means hashing failed; store reports the resulting empty text as out of
    // memory.
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}
} // namespace

QString PasswordStore::storedValue()
{
    return applicationSettings().value(QString::fromLatin1(kKey)).toString();
}

bool PasswordStore::matches(const QString &typed) const
{
    const QString stored = storedValue();
    // With no password set, only an empty entry passes.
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
    // Zero means the typed text hashes to the stored string under the parameters that string
    // records.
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
    const SettingSave save = storeSetting(QString::fromLatin1(kKey), hash);
    if (!save.reason.isEmpty())
        return QStringLiteral("The password could not be saved to %1: %2").arg(save.fileName, save.reason);
    return {};
}

} // namespace quillane
