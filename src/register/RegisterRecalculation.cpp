#include "register/RegisterRecalculation.h"

#include "register/RegisterArithmetic.h"
#include "register/RegisterGrid.h"
#include "register/RegisterTexts.h"

namespace quillane {

void RegisterRecalculation::recalculate(RegisterTexts &page)
{
    using Column = RegisterGrid::Column;
    // Below a row whose balance is unknown (beyond range), an empty balance
    // above means "unknown", not 0: those rows stay empty too, until a
    // balance typed into a row starts the chain again.
    bool unknownAbove = false;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        // The deposit's result overwrites the payment's, so only one is computed.
        QString sign;
        if (!page.text(RegisterGrid::field(row, Column::Deposit)).isEmpty())
            sign = RegisterArithmetic::kDepositSign;
        else if (!page.text(RegisterGrid::field(row, Column::Payment)).isEmpty())
            sign = RegisterArithmetic::kPaymentSign;
        if (sign.isEmpty()) {
            if (!page.text(RegisterGrid::field(row, Column::Balance)).isEmpty())
                unknownAbove = false;
            continue;
        }
        if (unknownAbove && page.text(RegisterGrid::previousBalanceField(row)).isEmpty())
            RegisterArithmetic::clearSignAndBalance(page, row);
        else
            unknownAbove = !RegisterArithmetic::setSignAndBalance(page, row, sign);
    }
}

} // namespace quillane
