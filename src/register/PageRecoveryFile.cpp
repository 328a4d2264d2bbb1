/*
 * Reads and writes the recovery copy as a named-field file. write stores each page text under its
 * page-file key, plus the source file and change time, and saves it readable by the owner only.
 * read accepts the file only when every text, both extra keys and a parsable time are present.
 */
#include "register/PageRecoveryFile.h"

#include "fieldfile/DurableSave.h"
#include "fieldfile/RegisterGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillane {
namespace {

const QString kSourceKey = QStringLiteral("RecoveredFrom");
const QString kChangedAtKey = QStringLiteral("ChangedAt");

} // namespace

PageRecoveryFile::PageRecoveryFile(const QString &path)
    : m_path(path)
{
}

QString PageRecoveryFile::stateFolder()
{
    // XDG base directories must be absolute; a relative one is ignored.
    QString base = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // An unset or relative XDG_STATE_HOME falls back to the state folder under the home directory.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillane");
}

QString PageRecoveryFile::defaultPath()
{
    return stateFolder() + QStringLiteral("/recovered-page.cbk");
}

FieldFileSaveResult PageRecoveryFile::write(const RecoveryCopy &copy) const
{
    // A list of the wrong length is refused before the folder is made or the file touched.
    if (copy.texts.size() != RegisterGrid::kFieldCount)
        return FieldFileSaveResult::failure(QStringLiteral("A page has 225 texts."));
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        return FieldFileSaveResult::failure(QStringLiteral("The folder %1 cannot be made.").arg(folder));
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), copy.texts.at(field - 1));
    set.write(kSourceKey, copy.sourceFile);
    // Stored in UTC with milliseconds, the format read parses back.
    set.write(kChangedAtKey, copy.changedAt.toUTC().toString(Qt::ISODateWithMs));
    return NamedFieldFile::save(set, m_path, NamedFieldFile::Access::OwnerOnly);
}

std::optional<RecoveryCopy> PageRecoveryFile::read() const
{
    const FieldFileLoadResult loaded = NamedFieldFile::load(m_path);
    if (!loaded.ok())
        return std::nullopt;
    const NamedFieldSet &set = *loaded.set();
    std::optional<QStringList> texts = set.readEach(RegisterGrid::keyNames());
    const std::optional<QString> source = set.read(kSourceKey);
    const std::optional<QString> changedAt = set.read(kChangedAtKey);
    // Any missing key makes the whole copy unusable rather than yielding a partly filled page.
    if (!texts || !source || !changedAt)
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(*changedAt, Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    return RecoveryCopy { std::move(*texts), *source, when };
}

bool PageRecoveryFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void PageRecoveryFile::remove() const
{
    // Synced, so a power cut doesn't bring back a copy already dealt with.
    removeDurably(m_path);
}

} // namespace quillane
