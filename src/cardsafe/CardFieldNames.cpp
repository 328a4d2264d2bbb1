/*
 * Turns a card table cell number into the phrase a screen reader speaks, using the five column
 * names in table order.
 */
#include "cardsafe/CardFieldNames.h"

#include "cardsafe/CardPageLayout.h"

namespace quillane {
namespace {

using namespace cardlayout;

constexpr std::array<const char *, kColumnCount> kColumnNames
    = { "Card name", "Account number", "Company name", "Phone number", "Expiration date" };

} // namespace

QString spokenCardFieldName(int cell)
{
    if (cell >= 1 && cell <= kTableCellCount) {
        // Cells run row by row: cell 8 gives row 7 / 5 + 1 = 2 and column 7 % 5 = 2, "Card row 2
        // Company name".
        const int row = (cell - 1) / kColumnCount + 1;
        return QStringLiteral("Card row %1 %2")
            .arg(row)
            .arg(QLatin1String(kColumnNames[(cell - 1) % kColumnCount]));
    }
    if (cell >= kFirstTitle && cell <= kCellCount)
        return QStringLiteral("%1 column title").arg(QLatin1String(kColumnNames[cell - kFirstTitle]));
    // Any other number, such as 0 or 161, gets an empty name.
    return QString();
}

} // namespace quillane
