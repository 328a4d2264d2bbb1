/*
 * Turns the register grid's field numbers into length limits by kind of field, and from those
 * limits builds the largest page file size and the message for a field that is too long. Because
 * the size bound, the overlong check and the message all go through maximumLength, a changed limit
 * moves all three together.
 */
#include "fieldfile/RegisterFieldLimits.h"

#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/RegisterGrid.h"

#include <QLocale>

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

// The one heading held to the one-line limit; every other field that is neither the starting
// balance nor a cell gets the multi-line limit.
constexpr int kBalanceHeading = 220;

int cellLimit(Column column)
{
    switch (column) {
    case Column::CheckNo:
        return RegisterFieldLimits::kCheckNumber;
    case Column::Date:
        return RegisterFieldLimits::kDate;
    case Column::Description:
        return RegisterFieldLimits::kDescription;
    case Column::Sign:
        return RegisterFieldLimits::kSign;
    case Column::Payment:
    case Column::Deposit:
    case Column::Balance:
        break;
    }
    // Payment, deposit and balance leave the switch and share the amount limit.
    return RegisterFieldLimits::kAmount;
}

QString columnName(Column column)
{
    switch (column) {
    case Column::CheckNo:
        return QStringLiteral("check number");
    case Column::Date:
        return QStringLiteral("date");
    case Column::Description:
        return QStringLiteral("description");
    case Column::Payment:
        return QStringLiteral("payment");
    case Column::Deposit:
        return QStringLiteral("deposit");
    case Column::Sign:
        return QStringLiteral("sign");
    case Column::Balance:
        break;
    }
    return QStringLiteral("balance");
}

QString fieldDescription(int field)
{
    if (field == RegisterGrid::kStartingBalanceField)
        return QStringLiteral("the starting balance");
    // A cell reads as "row 5's description"; a field outside the grid is named by its object name,
    // as "the heading Text220".
    if (const std::optional<RegisterGrid::Cell> cell = RegisterGrid::cellOfField(field))
        return QStringLiteral("row %1's %2").arg(cell->row).arg(columnName(cell->column));
    return QStringLiteral("the heading %1").arg(RegisterGrid::fieldName(field));
}

} // namespace

int RegisterFieldLimits::maximumLength(int field)
{
    if (field == RegisterGrid::kStartingBalanceField)
        return kAmount;
    if (const std::optional<RegisterGrid::Cell> cell = RegisterGrid::cellOfField(field))
        return cellLimit(cell->column);
    return field == kBalanceHeading ? kOneLineHeading : kMultiLineHeading;
}

qint64 RegisterFieldLimits::largestPageFileSize()
{
    constexpr qint64 kMostBytesPerUnit = 3;
    constexpr qint64 kPairCountWord = 4;
    // The header and a four-byte pair count, then for each field the pair framing, the key's UTF-8
    // bytes and three bytes per allowed unit; field 4, row 1's description, adds the framing, 5
    // bytes for "Name4" and 900.
    qint64 size = FieldFileFormat::kHeaderSize + kPairCountWord;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        size += FieldFileFormat::kMinimumPairSize + RegisterGrid::keyName(field).toUtf8().size()
            + kMostBytesPerUnit * maximumLength(field);
    return size;
}

std::optional<int> RegisterFieldLimits::firstOverlongField(const QStringList &texts)
{
    // Field numbers start at 1, so field n is texts[n-1]; a shorter list is checked only as far as
    // it goes.
    for (int field = 1; field <= RegisterGrid::kFieldCount && field <= texts.size(); ++field)
        if (texts.at(field - 1).size() > maximumLength(field))
            return field;
    return std::nullopt;
}

QString RegisterFieldLimits::overlongText(int field, qsizetype length)
{
    // A fixed English locale groups digits as "1,234" whatever the user's locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("%1 is %2 characters long; a page holds at most %3 there")
        .arg(fieldDescription(field), english.toString(qint64(length)), english.toString(maximumLength(field)));
}

} // namespace quillane
