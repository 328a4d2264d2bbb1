#pragma once

#include "common/Twips.h"

#include <QRect>

namespace quillane {

// One control of a fixed layout: its name, caption and place in twips.
struct ControlGeometry {
    const char *name;
    const char *caption;
    int left;
    int top;
    int width;
    int height;

    QRect pixelRect() const { return twipsRect(left, top, width, height); }
};

} // namespace quillane
