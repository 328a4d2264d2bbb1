#pragma once

#include <QMap>
#include <QString>

namespace quillane {

// What the recalculation has to tell the user about a field: an amount or
// balance it could not read (and so did not count), or an amount it counts
// but that is out of the ordinary (negative, or one of two in a row).
struct FieldMark {
    enum class Kind { Unreadable, Unusual };

    Kind kind = Kind::Unusual;
    QString reason; // one or more sentences, for the field's tooltip

    bool operator==(const FieldMark &other) const { return kind == other.kind && reason == other.reason; }
    bool operator!=(const FieldMark &other) const { return !(*this == other); }
};

// Field number → its mark; fields without a mark are absent.
using FieldMarks = QMap<int, FieldMark>;

namespace fieldmarktexts {
inline constexpr char kNotCounted[] = "Not counted: %1";
inline constexpr char kNegativeAmount[]
    = "A negative amount: it counts as typed, so a negative payment raises the balance "
      "and a negative deposit lowers it.";
inline constexpr char kTwoAmounts[]
    = "This row holds a payment and a deposit: both count (balance above + deposit - payment).";
} // namespace fieldmarktexts

} // namespace quillane
