#pragma once

namespace quillane {

class RegisterTexts;

// Keeps every row's sign and balance in step with its amounts. For rows 1 to
// 31, top to bottom, each reading the balance just written above it:
//   a deposit gives "+" and previous + deposit (it wins over a payment);
//   otherwise a payment gives "-" and previous - payment;
//   a row with neither amount keeps its sign and balance text as they are.
// One pass settles the whole page, and a second pass changes nothing, so
// running it after every change shows what a constant poll would show.
// A row whose numbers lie beyond double's range keeps its sign and balance.
class RegisterRecalculation {
public:
    static void recalculate(RegisterTexts &page);
};

} // namespace quillane
