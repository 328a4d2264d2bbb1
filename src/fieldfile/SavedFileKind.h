#pragma once

#include <QString>

namespace quillane {

class NamedFieldSet;

// What a file is among the kinds this program saves, told from its content,
// so a file is never taken for, or replaced as, something it is not.
enum class SavedFileKind {
    RegisterPage, // a field file with every field of a register page
    CardTable, // a field file with every cell of a card table
    Calibration, // a field file with the booklet's printer offset alone
    OtherFieldFile, // a field file of none of these kinds
    DamagedFieldFile, // starts as a field file but does not read as one
    Encrypted, // a file this program encrypted
    TooShort, // empty, or shorter than any header this program writes
    Other, // none of this program's formats
    Unreadable, // could not be opened or read
};

// The first bytes of every file the card safe encrypts.
inline constexpr char kEncryptedFileMagic[] = "QLNCRYPT";
inline constexpr int kEncryptedFileMagicSize = 8;
// A card table keeps its cells under Name1..Name160; a calibration file
// keeps the offset under Name1 alone.
inline constexpr int kCardTableFieldCount = 160;
inline constexpr int kCalibrationFieldNumber = 1;

SavedFileKind savedFileKindOf(const NamedFieldSet &set);
// Reads the file (a regular file; the caller checks) to tell its kind.
SavedFileKind savedFileKindOf(const QString &path);

// "a card table", "a printer calibration file", … for messages.
QString savedFileKindName(SavedFileKind kind);

} // namespace quillane
