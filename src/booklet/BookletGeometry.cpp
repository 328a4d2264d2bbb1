/*
 * Holds the fixed twips placements of the booklet window's controls, keyed by control name, with
 * one value for the shaded window and one for the unshaded. box, line and artwork each scan their
 * own table for the name and return the column for the requested variant. scaleLabel places the
 * slider scale labels by spreading the positions evenly between two fixed tops, and inchLabel
 * takes its top from the scale label at the same position. The tables are constexpr and nothing
 * here changes state, so calls can be made in any order.
 */
#include "booklet/BookletGeometry.h"

#include <QtGlobal>

namespace quillane::bookletgeometry {
namespace {

// One row per boxed control: the name that lookups compare against, and its box in each variant.
// Names should be unique, because lookup returns the first match.
struct NamedBox {
    const char *name;
    TwipsBox shaded;
    TwipsBox unshaded;
};

// One row per line control, with its end points (x1, y1, x2, y2) in each variant. A row with y1
// equal to y2 is horizontal, and one with x1 equal to x2 is vertical.
struct NamedLine {
    const char *name;
    TwipsLine shaded;
    TwipsLine unshaded;
};

// Resource paths per picture box in each variant. Where the artwork does not depend on shading,
// both columns hold the same path.
struct NamedArtwork {
    const char *name;
    const char *shaded;
    const char *unshaded;
};

// Moving elements start where the layout pass puts them for the centre.
constexpr NamedBox kBoxes[] = {
    // the page
    { "Picture1", { 1950, 3750, 7765, 8145 }, { 1950, 3750, 7755, 8115 } },
    { "Label24", { 360, 7730, 1020, 225 }, { 360, 7750, 1020, 225 } },
    { "Picture7", { 2820, 7805, 300, 60 }, { 2790, 7805, 300, 80 } },
    { "Picture10", { 3405, 7805, 300, 60 }, { 3345, 7805, 300, 80 } },
    { "Picture6", { 5490, 7805, 300, 60 }, { 5430, 7805, 300, 80 } },
    { "Picture9", { 6105, 7805, 300, 60 }, { 6030, 7805, 300, 80 } },
    { "Picture8", { 8155, 7805, 300, 60 }, { 8100, 7805, 300, 80 } },
    { "Picture11", { 8715, 7805, 300, 60 }, { 8655, 7805, 300, 80 } },
    { "Label25", { 540, 3390, 435, 285 }, { 555, 3375, 435, 285 } },
    { "Label26", { 11010, 3405, 435, 285 }, { 11030, 3390, 435, 285 } },
    { "Label27", { 480, 12000, 435, 285 }, { 500, 11985, 435, 285 } },
    { "Label28", { 11010, 12000, 435, 285 }, { 11030, 11985, 435, 285 } },
    { "Picture2", { 1590, 2475, 285, 450 }, { 1605, 2460, 285, 450 } },
    { "Picture3", { 9810, 2565, 285, 450 }, { 9825, 2550, 285, 450 } },
    { "Picture4", { 1605, 12765, 285, 450 }, { 1620, 12750, 285, 450 } },
    { "Picture5", { 9795, 12795, 285, 450 }, { 9810, 12780, 285, 450 } },
    { "Text3", { 5205, 3870, 1155, 240 }, { 5445, 3765, 795, 315 } },
    // the slider panel
    { "Slider1", { 9855, 4440, 510, 6870 }, { 9840, 4425, 495, 6855 } },
    { "Shape5", { 9840, 4425, 540, 6900 }, { 9825, 4410, 525, 6885 } },
    { "Label240", { 10995, 4530, 330, 195 }, { 10995, 4530, 330, 195 } },
    { "Label1", { 11025, 10980, 480, 195 }, { 11070, 10980, 480, 195 } },
    { "Text1", { 11445, 7740, 630, 345 }, { 11460, 7800, 630, 375 } },
    // on-screen texts
    { "Text2", { 2115, 195, 7455, 525 }, { 2085, 180, 7485, 690 } },
    { "Text100", { 2070, 945, 7515, 2235 }, { 2070, 945, 7500, 2115 } },
    { "Text4", { 2115, 12705, 7515, 1755 }, { 2085, 12810, 7515, 1755 } },
    { "Text304", { 15285, 0, 1410, 255 }, { 15285, 0, 1410, 255 } },
    { "Text305", { 11985, 300, 8070, 1275 }, { 11985, 300, 8070, 1275 } },
    { "Text300", { 13095, 5685, 5850, 270 }, { 13095, 5685, 5850, 270 } },
    { "Text301", { 13140, 9870, 5775, 630 }, { 13140, 9780, 5775, 630 } },
    { "Text302", { 13155, 10515, 5775, 945 }, { 13155, 10425, 5775, 945 } },
    { "Text303", { 16755, 11535, 2025, 420 }, { 16770, 11385, 2025, 420 } },
    // the example panel: frames, pictures, captions above and below
    { "Shape3", { 13125, 1740, 2820, 3720 }, { 13125, 1740, 2820, 3720 } },
    { "Shape4", { 16095, 1740, 2820, 3720 }, { 16095, 1740, 2820, 3720 } },
    { "Shape1", { 13125, 5985, 2820, 3720 }, { 13125, 5985, 2820, 3720 } },
    { "Shape2", { 16125, 5985, 2820, 3720 }, { 16125, 5985, 2820, 3720 } },
    { "Picture16", { 13545, 2385, 1980, 2070 }, { 13545, 2400, 1980, 2070 } },
    { "Picture17", { 16515, 2400, 1980, 2070 }, { 16515, 2415, 1980, 2070 } },
    { "Picture15", { 13545, 6885, 1965, 2055 }, { 13545, 6885, 1965, 2055 } },
    { "Picture12", { 16575, 6855, 1965, 2085 }, { 16575, 6870, 1965, 2085 } },
    { "Picture13", { 13230, 11505, 2505, 2340 }, { 13230, 11370, 2460, 2340 } },
    { "Picture14", { 16770, 11970, 2070, 1305 }, { 16785, 11775, 2070, 1305 } },
    { "Label200", { 13545, 1950, 1980, 225 }, { 13545, 1965, 1980, 225 } },
    { "Label201", { 16515, 1965, 1980, 225 }, { 16515, 1980, 1980, 225 } },
    { "Label202", { 13545, 4875, 1980, 225 }, { 13545, 4890, 1980, 225 } },
    { "Label203", { 16515, 4890, 1980, 225 }, { 16515, 4905, 1980, 225 } },
    { "Label204", { 13545, 6480, 1965, 225 }, { 13545, 6480, 1965, 225 } },
    { "Label205", { 16575, 6450, 1965, 225 }, { 16575, 6465, 1965, 225 } },
    { "Label206", { 13545, 9345, 1965, 225 }, { 13545, 9345, 1965, 225 } },
    { "Label207", { 16575, 9345, 1965, 225 }, { 16575, 9345, 1965, 225 } },
    // the shaded window's resolution labels, and the print request flag
    { "Label2", { 210, 465, 1575, 255 }, { 210, 465, 1575, 255 } },
    { "Restxt", { 165, 900, 1575, 255 }, { 165, 900, 1575, 255 } },
    { "Command1", { 23620, 3360, 420, 345 }, { 23620, 3360, 420, 345 } },
};

// Line1 and Line3 lie along Picture1's top (3750) and left (1950) edges in both variants, so the
// cut lines frame the page image as it is first placed.
constexpr NamedLine kLines[] = {
    { "Line1", { 0, 3750, 12705, 3750 }, { 0, 3750, 12705, 3750 } },
    { "Line2", { 0, 11880, 12645, 11880 }, { 0, 11875, 12645, 11875 } },
    { "Line3", { 1950, 0, 1950, 14800 }, { 1950, 0, 1950, 14800 } },
    { "Line4", { 9705, 0, 9705, 14800 }, { 9725, 0, 9725, 14800 } },
    { "Line5", { 1455, 7830, 9750, 7830 }, { 1455, 7830, 9750, 7830 } },
    // Guide lines of the example panel: each picture is framed by lines along
    // its edges that run out to its frame, like trim marks on a sheet.
    { "Line6", { 13185, 2385, 15885, 2385 }, { 13185, 2400, 15885, 2400 } },
    { "Line7", { 13185, 4455, 15885, 4455 }, { 13185, 4470, 15885, 4470 } },
    { "Line8", { 13545, 1800, 13545, 5400 }, { 13545, 1800, 13545, 5400 } },
    { "Line9", { 15525, 1800, 15525, 5400 }, { 15525, 1800, 15525, 5400 } },
    { "Line10", { 16155, 2400, 18855, 2400 }, { 16155, 2415, 18855, 2415 } },
    { "Line11", { 16155, 4470, 18855, 4470 }, { 16155, 4485, 18855, 4485 } },
    { "Line12", { 16515, 1800, 16515, 5400 }, { 16515, 1800, 16515, 5400 } },
    { "Line13", { 18495, 1800, 18495, 5400 }, { 18495, 1800, 18495, 5400 } },
    { "Line14", { 13185, 6885, 15885, 6885 }, { 13185, 6885, 15885, 6885 } },
    { "Line15", { 13185, 8940, 15885, 8940 }, { 13185, 8940, 15885, 8940 } },
    { "Line16", { 13545, 6045, 13545, 9645 }, { 13545, 6045, 13545, 9645 } },
    { "Line17", { 15510, 6045, 15510, 9645 }, { 15510, 6045, 15510, 9645 } },
    { "Line18", { 16185, 6855, 18885, 6855 }, { 16185, 6870, 18885, 6870 } },
    { "Line19", { 16185, 8940, 18885, 8940 }, { 16185, 8955, 18885, 8955 } },
    { "Line20", { 16575, 6045, 16575, 9645 }, { 16575, 6045, 16575, 9645 } },
    { "Line21", { 18540, 6045, 18540, 9645 }, { 18540, 6045, 18540, 9645 } },
};

// Only the controls listed here show artwork. Label25..Label28 carry cut-mark images even though
// they are named as labels.
constexpr NamedArtwork kArtwork[] = {
    { "Picture1", ":/booklet/grid-shaded.svg", ":/booklet/grid-unshaded.svg" },
    { "Picture2", ":/booklet/cut-upright.svg", ":/booklet/cut-upright.svg" },
    { "Picture3", ":/booklet/cut-upright.svg", ":/booklet/cut-upright.svg" },
    { "Picture4", ":/booklet/cut-upright.svg", ":/booklet/cut-upright.svg" },
    { "Picture5", ":/booklet/cut-upright.svg", ":/booklet/cut-upright.svg" },
    { "Label25", ":/booklet/cut-horizontal.svg", ":/booklet/cut-horizontal.svg" },
    { "Label26", ":/booklet/cut-horizontal.svg", ":/booklet/cut-horizontal.svg" },
    { "Label27", ":/booklet/cut-horizontal.svg", ":/booklet/cut-horizontal.svg" },
    { "Label28", ":/booklet/cut-horizontal.svg", ":/booklet/cut-horizontal.svg" },
    { "Picture16", ":/booklet/test-sheet-front.svg", ":/booklet/test-sheet-front.svg" },
    { "Picture17", ":/booklet/test-sheet-back.svg", ":/booklet/test-sheet-back.svg" },
    { "Picture15", ":/booklet/miniature-shaded-up.svg", ":/booklet/miniature-unshaded-up.svg" },
    { "Picture12", ":/booklet/miniature-shaded-down.svg", ":/booklet/miniature-unshaded-down.svg" },
    { "Picture13", ":/booklet/folded-shaded.svg", ":/booklet/folded-unshaded.svg" },
    { "Picture14", ":/booklet/finished-booklet.svg", ":/booklet/finished-booklet.svg" },
};

// The scale runs from "10" at the top to "-10" at the bottom.
constexpr int kScaleFirstTop = 4530;
// Together with kScaleFirstTop, this matches the tops of Label240 (4530) and of Label1 in the
// shaded table (10980), so the first and last scale labels line up with the panel's end labels.
constexpr int kScaleLastTop = 10980;

// Compares the QString with each Latin-1 name in turn, so each call costs one pass over the table.
// It returns a pointer into the static table, which stays valid for the whole run, or nullptr when
// no name matches.
template <typename Entry, std::size_t N> const Entry *lookup(const Entry (&table)[N], const QString &name)
{
    for (const Entry &entry : table) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

} // namespace

TwipsBox box(BookletVariant variant, const QString &name)
{
    const NamedBox *entry = lookup(kBoxes, name);
    // A debug build stops here and reports the unknown name. With asserts compiled out, the next
    // check returns a zero-initialised box instead.
    Q_ASSERT_X(entry, "bookletgeometry::box", qPrintable(name));
    if (!entry)
        return {};
    // Picks the variant's column, so a caller never sees the other window's value.
    return variant == BookletVariant::Shaded ? entry->shaded : entry->unshaded;
}

// Works the same way as box, over the line table: it asserts on an unknown name and otherwise
// returns an all-zero line.
TwipsLine line(BookletVariant variant, const QString &name)
{
    const NamedLine *entry = lookup(kLines, name);
    Q_ASSERT_X(entry, "bookletgeometry::line", qPrintable(name));
    if (!entry)
        return {};
    return variant == BookletVariant::Shaded ? entry->shaded : entry->unshaded;
}

TwipsBox scaleLabel(BookletVariant, int position)
{
    // The span is 10980 - 4530 = 6450 over 20 steps, and doubling before the division keeps one
    // extra bit for rounding. For position 1, step2 = 6450 * 1 * 2 / 20 = 645, and (645 + 1) / 2 =
    // 323, giving a top of 4853 where 322.5 would be exact. Position 10 gives 7755, and position
    // 20 gives 10980.
    const int step2 = (kScaleLastTop - kScaleFirstTop) * position * 2 / (calibration::kPositionCount - 1);
    const int top = kScaleFirstTop + (step2 + 1) / 2;
    // two-character texts stand a little further left, so the digits line up
    const int characters = calibration::offsetText(position).size();
    return { characters == 1 ? 10515 : 10470, top, 330, 195 };
}

// The top is copied from the scale label at the same position, so each inch text sits on the row
// of its scale number. For example, Label31 at position 1 gets top 4853. The "Center" label at
// position 10 is narrower, at 615 twips wide instead of 1350.
TwipsBox inchLabel(BookletVariant variant, const InchLabel &label)
{
    const int left = variant == BookletVariant::Shaded ? 10815 : 10800;
    const int width = label.position == calibration::kCentrePosition ? 615 : 1350;
    return { left, scaleLabel(variant, label.position).top, width, 180 };
}

// Unlike box and line, there is no assert here: a name missing from the table is normal and means
// a picture without artwork, which gives an empty QString.
QString artwork(BookletVariant variant, const QString &name)
{
    const NamedArtwork *entry = lookup(kArtwork, name);
    if (!entry)
        return {};
    return QString::fromLatin1(variant == BookletVariant::Shaded ? entry->shaded : entry->unshaded);
}

} // namespace quillane::bookletgeometry
