/*
 * Builds the name a screen reader speaks for a register field from the field's number. The number
 * is checked in a fixed order: the starting balance, then a grid cell through
 * RegisterGrid::cellOfField, then one of the column titles above the grid.
 */
#include "register/RegisterFieldNames.h"

#include "fieldfile/RegisterGrid.h"

#include <array>

namespace quillane {
namespace {

using Column = RegisterGrid::Column;

// Indexed by the Column value cast to int, so the order must follow the enum's order.
constexpr std::array<const char *, RegisterGrid::kColumnCount> kColumnNames
    = { "Check number", "Date", "Description", "Payment", "Deposit", "Sign", "Balance" };

QString columnName(Column column)
{
    return QString::fromLatin1(kColumnNames[static_cast<int>(column)]);
}

// The editable titles above the grid and the column each one heads.
struct HeaderTitle {
    int field;
    Column column;
};

// Each title's field number paired with the column it heads; the numbers are given here as they
// stand.
constexpr std::array<HeaderTitle, 7> kHeaderTitles = { {
    { 225, Column::CheckNo },
    { 224, Column::Date },
    { 223, Column::Description },
    { 222, Column::Payment },
    { 221, Column::Deposit },
    { 200, Column::Sign },
    { 220, Column::Balance },
} };

} // namespace

QString spokenRegisterFieldName(int field)
{
    if (field == RegisterGrid::kStartingBalanceField)
        return QStringLiteral("Starting balance");
    // Example: the cell in row 12 of the Payment column is spoken as "Row 12 Payment".
    if (const auto cell = RegisterGrid::cellOfField(field))
        return QStringLiteral("Row %1 %2").arg(cell->row).arg(columnName(cell->column));
    for (const HeaderTitle &title : kHeaderTitles)
        if (title.field == field)
            return QStringLiteral("%1 column title").arg(columnName(title.column));
    // Any other field number gets an empty name.
    return QString();
}

} // namespace quillane
