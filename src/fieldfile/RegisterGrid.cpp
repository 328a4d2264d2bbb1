/*
 * Answers every field-number question about the register page from one table of 31 rows by 7
 * columns. The table is indexed to find a cell's field and searched to find a field's cell. Keys
 * and object names are built from the same number, so page files and page widgets name a field
 * alike.
 */
#include "fieldfile/RegisterGrid.h"

#include <array>

namespace quillane {
namespace {

using Row = std::array<int, RegisterGrid::kColumnCount>;

// Row r, column c holds that cell's field, with columns in the order of Column; rows 1 to 6
// interleave, and row 29 passes over 200.
constexpr std::array<Row, RegisterGrid::kRowCount> kRows = { {
    { 2, 3, 4, 5, 7, 9, 10 },
    { 12, 13, 14, 15, 17, 19, 20 },
    { 22, 23, 24, 25, 27, 29, 30 },
    { 32, 33, 34, 35, 37, 39, 40 },
    { 6, 8, 11, 16, 18, 21, 26 },
    { 28, 31, 36, 38, 41, 42, 43 },
    { 44, 45, 46, 47, 48, 49, 50 },
    { 51, 52, 53, 54, 55, 56, 57 },
    { 58, 59, 60, 61, 62, 63, 64 },
    { 65, 66, 67, 68, 69, 70, 71 },
    { 72, 73, 74, 75, 76, 77, 78 },
    { 79, 80, 81, 82, 83, 84, 85 },
    { 86, 87, 88, 89, 90, 91, 92 },
    { 93, 94, 95, 96, 97, 98, 99 },
    { 100, 101, 102, 103, 104, 105, 106 },
    { 107, 108, 109, 110, 111, 112, 113 },
    { 114, 115, 116, 117, 118, 119, 120 },
    { 121, 122, 123, 124, 125, 126, 127 },
    { 128, 129, 130, 131, 132, 133, 134 },
    { 135, 136, 137, 138, 139, 140, 141 },
    { 142, 143, 144, 145, 146, 147, 148 },
    { 149, 150, 151, 152, 153, 154, 155 },
    { 156, 157, 158, 159, 160, 161, 162 },
    { 163, 164, 165, 166, 167, 168, 169 },
    { 170, 171, 172, 173, 174, 175, 176 },
    { 177, 178, 179, 180, 181, 182, 183 },
    { 184, 185, 186, 187, 188, 189, 190 },
    { 191, 192, 193, 194, 195, 196, 197 },
    { 198, 199, 201, 202, 203, 204, 205 },
    { 206, 207, 208, 209, 210, 211, 212 },
    { 213, 214, 215, 216, 217, 218, 219 },
} };

} // namespace

int RegisterGrid::field(int row, Column column)
{
    Q_ASSERT(row >= 1 && row <= kRowCount);
    return kRows[row - 1][static_cast<int>(column)];
}

int RegisterGrid::previousBalanceField(int row)
{
    // Row 5 gives field(4, Balance), which is 40; row 1 has no row above and takes the starting
    // balance.
    return row == 1 ? kStartingBalanceField : field(row - 1, Column::Balance);
}

bool RegisterGrid::isClearedForANewPage(int fieldNumber)
{
    constexpr int kSignHeaderField = 200;
    // Fields 1 to 219 are the starting balance and every row cell, save 200, the sign header,
    // which is in no row.
    return fieldNumber >= kStartingBalanceField && fieldNumber <= kLastBalanceField
        && fieldNumber != kSignHeaderField;
}

std::optional<RegisterGrid::Cell> RegisterGrid::cellOfField(int fieldNumber)
{
    // A linear search of the 217 cells; fields 1, 200 and 220 to 225 are in none and give nullopt.
    // Field 16 is found in row 5 at index 3, which is Payment.
    for (int row = 1; row <= kRowCount; ++row)
        for (int column = 0; column < kColumnCount; ++column)
            if (kRows[row - 1][column] == fieldNumber)
                return Cell { row, static_cast<Column>(column) };
    return std::nullopt;
}

QString RegisterGrid::keyName(int fieldNumber)
{
    return QStringLiteral("Name%1").arg(fieldNumber);
}

QStringList RegisterGrid::keyNames()
{
    QStringList keys;
    for (int field = 1; field <= kFieldCount; ++field)
        keys.append(keyName(field));
    return keys;
}

QString RegisterGrid::fieldName(int fieldNumber)
{
    return QStringLiteral("Text%1").arg(fieldNumber);
}

} // namespace quillane
