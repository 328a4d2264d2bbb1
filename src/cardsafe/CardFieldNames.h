#pragma once

#include <QString>

namespace quillane {

// What a screen reader says for a card table field: "Card row 3 Account
// number", "Phone number column title".
QString spokenCardFieldName(int cell);

} // namespace quillane
