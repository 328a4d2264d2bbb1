#include "CryptoTestSupport.h"

#include <QFile>
#include <QRandomGenerator>

namespace quillane::test {

QByteArray engineEncrypt(const QByteArray &content, const QString &password, CryptoMessages &messages)
{
    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(content);
    if (!(crypto.HashFile() && crypto.GeneratePasswordKey() && crypto.EncryptFileData()))
        return {};
    crypto.DestroySessionKey();
    return crypto.OutBuffer();
}

EngineDecryption engineDecrypt(const QByteArray &encrypted, const QString &password, CryptoMessages &messages)
{
    clsCrypto crypto(messages.reporter());
    crypto.setPassword(password);
    crypto.setInBuffer(encrypted);
    EngineDecryption result;
    result.ok = crypto.GeneratePasswordKey() && crypto.DecryptFileData();
    if (result.ok)
        crypto.DestroySessionKey();
    result.out = crypto.OutBuffer();
    return result;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

} // namespace quillane::test
