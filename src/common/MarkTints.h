#pragma once

#include <QRgb>

// The tints that ask a person to look at a figure, the same wherever one is
// shown: on the register page and in the history.
namespace quillane::marktint {

constexpr QRgb kUnreadable = 0xFFB8B8; // could not be read: not counted
constexpr QRgb kUnusual = 0xFFE9A0; // read, but worth a look

} // namespace quillane::marktint
