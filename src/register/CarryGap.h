#pragma once

#include <optional>

namespace quillane {

class RegisterTexts;

// Rows a new page's carried balance would leave out. The carry takes the
// lowest balance the page shows; where an amount that cannot be read broke
// the chain, rows with amounts below that balance have none of their own,
// so carrying it silently drops them.
struct CarryGap {
    int carriedRow = 0;    // the row whose balance is carried; 0: the starting balance
    int unreadableRow = 0; // the first row below it with an unreadable amount; 0: the starting balance
    int firstLeftOut = 0;  // the first and last rows below it holding amounts
    int lastLeftOut = 0;

    // nullopt when every row with amounts counts in the carried balance, or
    // when what stops it is not an amount that cannot be read.
    static std::optional<CarryGap> find(const RegisterTexts &page);
};

} // namespace quillane
