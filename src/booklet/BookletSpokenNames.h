#pragma once

// What a screen reader says for the editable texts and the slider of the
// booklet windows and the cover; their own texts are long instructions.

#include "common/SpokenNames.h"

namespace quillane::bookletnames {

inline constexpr std::array<SpokenName, 11> kBookletPage = { {
    { "Text2", "Title" },
    { "Text100", "Instructions" },
    { "Text4", "Notes" },
    { "Text304", "Directions title" },
    { "Text305", "Directions" },
    { "Text300", "Printing the front pages" },
    { "Text301", "Printing the back pages" },
    { "Text302", "Trimming and folding" },
    { "Text303", "Finished product" },
    { "Text3", "Top marker" },
    { "Slider1", "Calibration slider" },
} };
// Text1 of a booklet window holds the offset; of the cover, the instructions.
inline constexpr SpokenName kOffsetText = { "Text1", "Calibration offset" };

inline constexpr std::array<SpokenName, 3> kCover = { {
    { "Text2", "Title" },
    { "Text1", "Instructions" },
    { "Text3", "Top marker" },
} };

} // namespace quillane::bookletnames
