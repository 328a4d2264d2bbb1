/*
 * Tells a saved file's kind from its content. The path overload checks the leading bytes for the
 * encrypted and field-file markers and then reads the file as a field set. The set overload tells
 * field files apart by the Name keys they hold. savedFileKindName puts either result into words
 * for messages.
 */
#include "fieldfile/SavedFileKind.h"

#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"

#include <QFile>

#include <cstring>

namespace quillane {
namespace {

bool hasEveryNameKey(const NamedFieldSet &set, int count)
{
    for (int number = 1; number <= count; ++number)
        if (!set.contains(NamedFieldSet::nameKey(number)))
            return false;
    return true;
}

} // namespace

SavedFileKind savedFileKindOf(const NamedFieldSet &set)
{
    // Tested widest first: a register page also holds Name1 to Name160 and would pass as a card
    // table, and both of them hold Name1.
    if (set.readEach(RegisterGrid::keyNames()))
        return SavedFileKind::RegisterPage;
    if (hasEveryNameKey(set, kCardTableFieldCount))
        return SavedFileKind::CardTable;
    if (set.size() == 1 && set.contains(NamedFieldSet::nameKey(kCalibrationFieldNumber)))
        return SavedFileKind::Calibration;
    return SavedFileKind::OtherFieldFile;
}

SavedFileKind savedFileKindOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SavedFileKind::Unreadable;
    // peek leaves the bytes unread, so the load below still starts at the beginning of the file.
    const QByteArray start = file.peek(qMax<qsizetype>(FieldFileFormat::kHeaderSize, kEncryptedFileMagicSize));
    // The encrypted marker is tested before the header length, so an encrypted file is named as
    // such even when it is shorter than a field-file header.
    if (start.size() >= kEncryptedFileMagicSize
        && std::memcmp(start.constData(), kEncryptedFileMagic, kEncryptedFileMagicSize) == 0)
        return SavedFileKind::Encrypted;
    if (start.size() < FieldFileFormat::kHeaderSize)
        return SavedFileKind::TooShort;
    if (std::memcmp(start.constData(), FieldFileFormat::kMagic, sizeof FieldFileFormat::kMagic) != 0)
        return SavedFileKind::Other;
    // The marker matched but the whole does not read as a field set, so the file counts as damaged
    // rather than as another program's.
    const FieldFileLoadResult loaded = NamedFieldFile::load(file);
    if (!loaded.ok())
        return SavedFileKind::DamagedFieldFile;
    return savedFileKindOf(*loaded.set());
}

QString savedFileKindName(SavedFileKind kind)
{
    switch (kind) {
    case SavedFileKind::RegisterPage:
        return QStringLiteral("a register page");
    case SavedFileKind::CardTable:
        return QStringLiteral("a card table");
    case SavedFileKind::Calibration:
        return QStringLiteral("a printer calibration file");
    case SavedFileKind::OtherFieldFile:
        return QStringLiteral("a field file of this program");
    case SavedFileKind::DamagedFieldFile:
        return QStringLiteral("a damaged field file of this program");
    case SavedFileKind::Encrypted:
        return QStringLiteral("a file encrypted by the card safe");
    case SavedFileKind::TooShort:
        return QStringLiteral("a file too short to be a page");
    case SavedFileKind::Other:
        return QStringLiteral("a file of another program");
    case SavedFileKind::Unreadable:
        return QStringLiteral("an unreadable file");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace quillane
