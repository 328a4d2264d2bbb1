#pragma once

#include <array>
#include <cstddef>

class QWidget;

namespace quillane {

// The name a screen reader speaks for a control that shows no text of its own
// (an input field, an icon button), keyed by the control's object name.
struct SpokenName {
    const char *objectName;
    const char *spoken;
};

// Gives every child of `window` named in the table its spoken name.
void applySpokenNames(QWidget *window, const SpokenName *names, std::size_t count);

template <std::size_t N> void applySpokenNames(QWidget *window, const std::array<SpokenName, N> &names)
{
    applySpokenNames(window, names.data(), N);
}

} // namespace quillane
