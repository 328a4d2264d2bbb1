#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quillane {

// The quick sum a page offers in a sign field: while the field holds exactly
// "+", a key pressed there writes the sum of two other fields' leading numbers
// (text that does not begin with a number counts as 0) in the shortest decimal
// form. nullopt when the field holds anything else, or when the sum has no
// text (beyond double's range), so the target is left alone.
std::optional<QString> plusSum(QStringView signText, QStringView first, QStringView second);

} // namespace quillane
