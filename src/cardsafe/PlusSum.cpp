/*
 * Checks the sign field, then leaves parsing and formatting to sumText.
 */
#include "cardsafe/PlusSum.h"

#include "common/NumberText.h"

namespace quillane {

std::optional<QString> plusSum(QStringView signText, QStringView first, QStringView second)
{
    if (signText != u"+")
        return std::nullopt;
    return sumText(first, second);
}

} // namespace quillane
