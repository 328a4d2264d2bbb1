/*
 * Builds transaction ids that survive a page rename or a description edit. overFoldersOf reads
 * every readable page in the folders of the given files. For each key (date, amount and trimmed
 * check number) it records which place among equal transactions each file and row holds. idOf
 * hashes the key together with that place. The two hashes are filled by the scan and then extended
 * by idOf for transactions the scan did not see.
 */
#include "export/TransactionIds.h"

#include "pages/PageSequence.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>

namespace quillane {
namespace {

// The unit separator joins the key parts, so parts that run into each other cannot form the same
// key.
constexpr QChar kSeparator(0x1f);

QString keyOf(const RegisterTransaction &transaction)
{
    // The description is left out, so fixing it keeps the id, and the amount is fixed to two
    // decimals.
    return transaction.date.toString(Qt::ISODate) + kSeparator + transaction.change().toString(2) + kSeparator
        + transaction.checkNumber.trimmed();
}

QString placeKey(const QString &filePath, const RegisterTransaction &transaction)
{
    return filePath + kSeparator + QString::number(transaction.row) + kSeparator + keyOf(transaction);
}

} // namespace

TransactionIds TransactionIds::overFoldersOf(const QStringList &pageFiles, const PageReader::Options &options)
{
    QStringList folders;
    QSet<QString> seen;
    for (const QString &file : pageFiles) {
        if (file.isEmpty())
            continue;
        const QString folder = QFileInfo(file).absolutePath();
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    TransactionIds ids;
    if (folders.isEmpty())
        return ids;
    // Unreadable pages are left out: they hold no transaction to name.
    const PageSequence sequence = PageSequence::scanPaths(folders, options);
    for (int i = 0; i < sequence.pages().size(); ++i) {
        QString error;
        const PageReading reading = sequence.readPage(i, &error);
        if (!error.isEmpty())
            continue;
        const QString filePath = QFileInfo(reading.page.filePath).absoluteFilePath();
        for (const RegisterTransaction &transaction : reading.page.transactions)
            ids.count(filePath, transaction);
    }
    return ids;
}

void TransactionIds::count(const QString &filePath, const RegisterTransaction &transaction)
{
    // operator[] starts an unseen key at 0, so the first of several equal transactions takes place
    // 0, the next place 1, and so on.
    int &equals = m_equalsSoFar[keyOf(transaction)];
    m_placeOf.insert(placeKey(filePath, transaction), equals++);
}

QString TransactionIds::idOf(const PageTransactions &page, const RegisterTransaction &transaction)
{
    const QString filePath = page.filePath.isEmpty() ? QString() : QFileInfo(page.filePath).absoluteFilePath();
    const QString key = keyOf(transaction);
    auto place = m_placeOf.constFind(placeKey(filePath, transaction));
    int number = 0;
    // A named file and row that the scan counted get their stored place back. Anything else takes
    // the next free place for its key, which a named file then keeps for later calls. A page with
    // an empty path never matches, so each of its calls takes a new place.
    if (place != m_placeOf.constEnd() && !filePath.isEmpty()) {
        number = *place;
    } else {
        number = m_equalsSoFar[key]++;
        m_placeOf.insert(placeKey(filePath, transaction), number);
    }
    const QByteArray digest = QCryptographicHash::hash((key + kSeparator + QString::number(number)).toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    // The id is 32 hex characters, the first 128 bits of the SHA-256 digest.
    return QString::fromLatin1(digest.left(32));
}

} // namespace quillane
