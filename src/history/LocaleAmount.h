#pragma once

#include "common/Decimal.h"

#include <QLocale>

namespace quillane {

// An exact amount as the locale writes money figures: its group separators
// and decimal point, at least two decimals ("1,250.00", "1.250,00").
QString localeAmount(const Decimal &amount, const QLocale &locale = QLocale());

} // namespace quillane
