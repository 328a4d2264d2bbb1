#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillane {

// How long each field of a register page may be, in UTF-16 units as the
// page's editors count them (a line break in a multi-line field is the two
// units CR LF it is saved as), and from that the largest page file the
// program writes. A file larger than that is no page of ours, and is refused
// before it is read into memory.
class RegisterFieldLimits {
public:
    static constexpr int kCheckNumber = 16;
    static constexpr int kDate = 40;
    static constexpr int kDescription = 300;
    static constexpr int kAmount = 32; // payment, deposit, balance, starting balance
    static constexpr int kSign = 8;
    static constexpr int kOneLineHeading = 100;
    static constexpr int kMultiLineHeading = 2000;

    static int maximumLength(int field);

    // Every field at its limit, every character three bytes of UTF-8 (the
    // most a UTF-16 unit takes), with the keys and the file's framing.
    static qint64 largestPageFileSize();

    // The first field of a page's 225 texts that is longer than it may be.
    static std::optional<int> firstOverlongField(const QStringList &texts);
    // "row 5's description is 1,234 characters long; a page holds at most 300 there"
    static QString overlongText(int field, qsizetype length);
};

} // namespace quillane
