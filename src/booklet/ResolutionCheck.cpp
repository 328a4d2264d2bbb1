/*
 * Maps a screen width to a frame size in twips by scanning a threshold table, and formats a screen
 * size as text.
 */
#include "booklet/ResolutionCheck.h"

namespace quillane::resolution {
namespace {
struct Threshold {
    int minimumWidthPixels;
    int frameWidthTwips;
    int frameHeightTwips;
};

// Widest first.
constexpr Threshold kThresholds[] = {
    { 1600, 24000, 17500 },
    { 1400, 21000, 15250 },
    { 1280, 18400, 13100 },
    { 1024, 15400, 11100 },
};
} // namespace

QString resolutionText(const QSize &screenPixels)
{
    return QStringLiteral("%1 x %2").arg(screenPixels.width()).arg(screenPixels.height());
}

std::optional<QSize> frameSizeForScreenWidth(int widthPixels)
{
    // The first threshold met wins, so the order matters: 1366 pixels misses 1400 and gives 18400
    // by 13100 twips.
    for (const Threshold &t : kThresholds) {
        if (widthPixels >= t.minimumWidthPixels)
            return QSize(t.frameWidthTwips, t.frameHeightTwips);
    }
    return std::nullopt;
}

} // namespace quillane::resolution
