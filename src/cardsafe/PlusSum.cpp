#include "cardsafe/PlusSum.h"

#include "common/NumberText.h"

namespace quillane {

std::optional<QString> plusSum(QStringView signText, QStringView first, QStringView second)
{
    if (signText != u"+")
        return std::nullopt;
    const std::optional<double> a = readLeadingNumber(first);
    const std::optional<double> b = readLeadingNumber(second);
    if (!a || !b)
        return std::nullopt;
    return numberText(*a + *b);
}

} // namespace quillane
