#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace quillane {

// The shaded booklet window sizes the frame to the screen it runs on; below
// 1024 pixels wide the page does not fit and the user is told so.
namespace resolution {

inline constexpr char kTooSmallMessage[]
    = "FoldwrightPrinter only works on Screen Resolutions equal to, or greater than, 1024x768)";

// "1024 x 768"
QString resolutionText(const QSize &screenPixels);
// Frame width and height in twips for a screen width in pixels; nullopt
// below 1024, where the frame keeps its size.
std::optional<QSize> frameSizeForScreenWidth(int widthPixels);

} // namespace resolution
} // namespace quillane
