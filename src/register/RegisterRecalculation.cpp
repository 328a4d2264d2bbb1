#include "register/RegisterRecalculation.h"

#include "register/RegisterArithmetic.h"
#include "register/RegisterGrid.h"
#include "register/RegisterTexts.h"

namespace quillane {

void RegisterRecalculation::recalculate(RegisterTexts &page)
{
    using Column = RegisterGrid::Column;
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row) {
        // The deposit's result overwrites the payment's, so only one is computed.
        if (!page.text(RegisterGrid::field(row, Column::Deposit)).isEmpty())
            RegisterArithmetic::setSignAndBalance(page, row, RegisterArithmetic::kDepositSign);
        else if (!page.text(RegisterGrid::field(row, Column::Payment)).isEmpty())
            RegisterArithmetic::setSignAndBalance(page, row, RegisterArithmetic::kPaymentSign);
    }
}

} // namespace quillane
