#pragma once

#include <QString>

namespace quillane {

// What a screen reader says for a register page field: "Row 12 Payment",
// "Starting balance", "Date column title".
QString spokenRegisterFieldName(int field);

} // namespace quillane
