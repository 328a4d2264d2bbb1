#include "register/RegisterArithmetic.h"

#include "common/NumberText.h"
#include "register/RegisterGrid.h"
#include "register/RegisterTexts.h"

namespace quillane {

bool RegisterArithmetic::setSignAndBalance(RegisterTexts &page, int row, const QString &sign)
{
    using Column = RegisterGrid::Column;
    const QString previous = page.text(RegisterGrid::previousBalanceField(row));
    const std::optional<QString> balance = sign == kDepositSign
        ? sumText(previous, page.text(RegisterGrid::field(row, Column::Deposit)))
        : differenceText(previous, page.text(RegisterGrid::field(row, Column::Payment)));
    if (!balance) {
        clearSignAndBalance(page, row);
        return false;
    }
    update(page, RegisterGrid::field(row, Column::Sign), sign);
    update(page, RegisterGrid::field(row, Column::Balance), *balance);
    return true;
}

void RegisterArithmetic::clearSignAndBalance(RegisterTexts &page, int row)
{
    update(page, RegisterGrid::field(row, RegisterGrid::Column::Sign), QString());
    update(page, RegisterGrid::field(row, RegisterGrid::Column::Balance), QString());
}

void RegisterArithmetic::update(RegisterTexts &page, int field, const QString &text)
{
    if (page.text(field) != text)
        page.setText(field, text);
}

} // namespace quillane
