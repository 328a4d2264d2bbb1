/*
 * Renders the booklet SVG resources into white RGB32 images and checks their sizes, line
 * positions, shading bands, header text placement and glyph orientation by sampling pixel greys at
 * fixed coordinates. The pixel tests (dark, white, lightGrey) feed darkBounds, inkBounds and
 * countIf, which scan a rectangle inclusively; the tests combine these with the register geometry
 * constants and horizontalLines. Later tests grab the two booklet windows' picture boxes to check
 * the artwork is drawn unscaled from the top left, and check that SvgArtwork::shared hands out one
 * object per resource only while something holds it. initTestCase must register the resources
 * before any render call.
 */
#include "booklet/PictureBox.h"
#include "booklet/SvgArtwork.h"
#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a free function that
// initTestCase calls.
static void initResources()
{
    Q_INIT_RESOURCE(booklet);
}

using namespace quillane;

namespace {

// A resource that cannot be read aborts the whole run through qFatal rather than failing one row.
// The optional size receives the SVG's default size, and the image is drawn at exactly that size,
// unscaled.
QImage render(const QString &resource, QSize *size = nullptr)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        qFatal("cannot read %s", qPrintable(resource));
    if (size)
        *size = renderer.defaultSize();
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    // Filling white first makes transparent parts of the drawing read as white pixels to the tests
    // below.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    // Grey below 110 counts as dark, so the 0x80 mid-grey (128) and the 0xC0 shading (192) are
    // never dark.
    return qGray(image.pixel(x, y)) < 110;
}

bool white(const QImage &image, int x, int y)
{
    // Above 245 counts as white, which lets faint antialiasing near lines still pass as white.
    return qGray(image.pixel(x, y)) > 245;
}

bool lightGrey(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    // Each channel must be within 4 of 0xC0, so mid-grey 0x80, black and white all fail.
    return qAbs(qRed(p) - 0xC0) <= 4 && qAbs(qGreen(p) - 0xC0) <= 4 && qAbs(qBlue(p) - 0xC0) <= 4;
}

// The box around every dark pixel inside an area.
QRect darkBounds(const QImage &image, const QRect &area)
{
    // A default QRect is null and uniting with a null rect yields the other, so the first dark
    // pixel starts the box; with no dark pixel the result stays invalid.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (dark(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Like darkBounds, counting the lighter edges of small glyphs too.
QRect inkBounds(const QImage &image, const QRect &area)
{
    // Grey below 200 is counted here, catching the antialiased strokes of small type that stay
    // above the dark threshold of 110.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool within(const QRect &inner, const QRect &outer, int tolerance)
{
    // Grows outer by tolerance on every side; for example (3,3)-(20,12) with tolerance 1 accepts
    // any inner box within (2,2)-(21,13).
    return outer.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(inner);
}

// Takes a plain function pointer, so captureless lambdas convert to it, as inkIn does below.
int countIf(const QImage &image, const QRect &area, bool (*test)(const QImage &, int, int))
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image, x, y) ? 1 : 0;
    return n;
}

// The register rows: a header 46 px high, then 31 rows between lines 16 px apart.
constexpr int kHeaderBottom = 46;
// The last horizontal line; the 31st row runs from 527 to 540, one pixel shorter than the others.
constexpr int kBottomLine = 541;
// Even rows up to 14, then odd rows from 15, so rows 14 and 15 are both grey and adjacent.
const QList<int> kGreyRows { 2, 4, 6, 8, 10, 12, 14, 15, 17, 19, 21, 23, 25, 27, 29, 31 };

// With frame the list is 0, 46, then 62, 78 and so on up to 526 (30 lines), then 541: 33 lines, or
// 32 without the top edge.
QList<int> horizontalLines(bool frame)
{
    QList<int> ys;
    if (frame)
        ys << 0;
    ys << kHeaderBottom;
    for (int y = 62; y <= 526; y += 16)
        ys << y;
    ys << kBottomLine;
    return ys;
}

} // namespace

// Each _data slot fills the rows for the slot of the same name, which QtTest runs once per row.
class TestBookletArtwork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initResources(); }
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void gridHasItsLines_data();
    void gridHasItsLines();
    void gridShading_data();
    void gridShading();
    void gridHeaderTextsAreCentred_data();
    void gridHeaderTextsAreCentred();
    void cutMarksShowTheWordOnly();
    void testSheets();
    void miniaturesAndBooklets();
    void pictureBoxShowsArtworkUnscaledFromTopLeft();
    void artworkIsSharedWhileShownAndFreedAfter();
};

void TestBookletArtwork::picturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    // The shaded grid is one pixel narrower than the unshaded one; both are 547 high.
    QTest::newRow("shaded grid") << ":/booklet/grid-shaded.svg" << QSize(521, 547);
    QTest::newRow("unshaded grid") << ":/booklet/grid-unshaded.svg" << QSize(522, 547);
    QTest::newRow("cut horizontal") << ":/booklet/cut-horizontal.svg" << QSize(29, 19);
    QTest::newRow("cut upright") << ":/booklet/cut-upright.svg" << QSize(19, 30);
    QTest::newRow("test sheet front") << ":/booklet/test-sheet-front.svg" << QSize(140, 149);
    QTest::newRow("test sheet back") << ":/booklet/test-sheet-back.svg" << QSize(137, 144);
    QTest::newRow("shaded miniature") << ":/booklet/miniature-shaded-up.svg" << QSize(130, 135);
    QTest::newRow("shaded miniature down") << ":/booklet/miniature-shaded-down.svg" << QSize(130, 135);
    QTest::newRow("unshaded miniature") << ":/booklet/miniature-unshaded-up.svg" << QSize(178, 195);
    QTest::newRow("unshaded miniature down") << ":/booklet/miniature-unshaded-down.svg" << QSize(178, 195);
    QTest::newRow("folded shaded") << ":/booklet/folded-shaded.svg" << QSize(174, 145);
    QTest::newRow("folded unshaded") << ":/booklet/folded-unshaded.svg" << QSize(166, 135);
    QTest::newRow("finished") << ":/booklet/finished-booklet.svg" << QSize(255, 273);
}

void TestBookletArtwork::picturesHaveTheirSizes()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QSize actual;
    render(resource, &actual);
    QCOMPARE(actual, size);
}

void TestBookletArtwork::gridHasItsLines_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QList<int>>("fullHeight");
    QTest::addColumn<QList<int>>("centsLines");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<int>("right");
    // Shaded has no line at x 0 (frame false) and its right line at 516; the unshaded lines sit 1
    // or 2 px further right and it has its own frame at x 0 and y 0.
    QTest::newRow("shaded") << ":/booklet/grid-shaded.svg" << QList<int> { 45, 92, 272, 345, 418, 437, 516 }
                            << QList<int> { 319, 392, 491 } << false << 516;
    QTest::newRow("unshaded") << ":/booklet/grid-unshaded.svg"
                              << QList<int> { 0, 47, 94, 274, 347, 420, 439, 517 }
                              << QList<int> { 321, 394, 493 } << true << 517;
}

void TestBookletArtwork::gridHasItsLines()
{
    QFETCH(QString, resource);
    QFETCH(QList<int>, fullHeight);
    QFETCH(QList<int>, centsLines);
    QFETCH(bool, frame);
    QFETCH(int, right);
    const QImage image = render(resource);
    // Every vertical line, full-height or not, is expected at the three sample rows.
    QList<int> allVerticals = fullHeight + centsLines;

    // rows sampled inside the body, away from the horizontal lines
    for (int y : { 54, 300, 534 }) {
        // A pixel must be dark exactly when its x is a listed line, so a missing, extra or
        // wider-than-one-pixel line fails.
        for (int x = 0; x < image.width(); ++x) {
            const bool expected = allVerticals.contains(x);
            QVERIFY2(dark(image, x, y) == expected, qPrintable(QStringLiteral("x %1 y %2").arg(x).arg(y)));
        }
    }
    // full-height lines reach the top edge; the cents lines start at the header's bottom
    for (int x : fullHeight)
        QVERIFY2(dark(image, x, 0) && dark(image, x, kBottomLine), qPrintable(QString::number(x)));
    // Cents lines are dark at y 47, just below the header line, and white at y 43, so they start
    // at the header's bottom.
    for (int x : centsLines) {
        QVERIFY2(dark(image, x, kHeaderBottom + 1), qPrintable(QString::number(x)));
        QVERIFY2(!dark(image, x, kHeaderBottom - 3), qPrintable(QString::number(x)));
    }
    // horizontal lines, sampled in the description column and at both ends
    const QList<int> horizontals = horizontalLines(frame);
    // x 200 lies in the description column, which no vertical line crosses, so only horizontal
    // lines darken it.
    for (int y = 0; y < image.height(); ++y) {
        const bool expected = horizontals.contains(y);
        // Rows above the header line are skipped except the top edge of a framed grid, since
        // header text may darken x 200 there.
        if (y > kHeaderBottom || y == kHeaderBottom || (frame && y == 0))
            QVERIFY2(dark(image, 200, y) == expected, qPrintable(QStringLiteral("y %1").arg(y)));
    }
    // x 1 rather than 0 because the shaded grid has no line at x 0 to carry the dark pixels.
    for (int y : horizontals)
        QVERIFY(dark(image, 1, y) && dark(image, right, y));
    // nothing beyond the right line and the bottom line
    QCOMPARE(countIf(image, QRect(right + 1, 0, image.width() - right - 1, image.height()), dark), 0);
    // The area starts at 542 and runs to the image's last row, 546, so the bitmap's bottom rows
    // must hold no dark pixel.
    QCOMPARE(
        countIf(image, QRect(0, kBottomLine + 1, image.width(), image.height() - kBottomLine - 1), dark), 0);
    // the shaded bitmap leaves its left and top edges to the picture box's border
    QCOMPARE(dark(image, 0, 54), frame);
    QCOMPARE(dark(image, 200, 0), frame);

    // the Balance underline spans exactly the Balance column at y 20
    const int balanceLeft = fullHeight[fullHeight.size() - 2];
    for (int x = balanceLeft; x <= right; ++x)
        QVERIFY2(dark(image, x, 20), qPrintable(QString::number(x)));
    // The underline must stop at the column's left line, not run into the column before.
    QVERIFY(!dark(image, balanceLeft - 1, 20));
}

void TestBookletArtwork::gridShading_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("shaded");
    QTest::newRow("shaded") << ":/booklet/grid-shaded.svg" << true;
    QTest::newRow("unshaded") << ":/booklet/grid-unshaded.svg" << false;
}

void TestBookletArtwork::gridShading()
{
    QFETCH(QString, resource);
    QFETCH(bool, shaded);
    const QImage image = render(resource);
    QList<int> greyFound;
    // Row r spans 46 + 16(r-1) + 1 to 14 px below; row 1 is 47..61, row 31 is 527..540 because the
    // bottom line is at 541.
    for (int row = 1; row <= 31; ++row) {
        const int top = kHeaderBottom + 16 * (row - 1) + 1;
        const int bottom = row == 31 ? kBottomLine - 1 : top + 14;
        // fill across all columns, every pixel row of the band
        bool allGrey = true;
        bool allWhite = true;
        for (int y = top; y <= bottom; ++y) {
            // Nine x positions spread across the body, none on a vertical line, checked on every
            // pixel row of the band.
            for (int x : { 10, 60, 200, 300, 330, 380, 425, 460, 505 }) {
                allGrey = allGrey && lightGrey(image, x, y);
                allWhite = allWhite && white(image, x, y);
            }
        }
        // A band must be uniformly grey or uniformly white at all samples, so partial shading or a
        // stray line inside a row fails.
        QVERIFY2(allGrey || allWhite, qPrintable(QStringLiteral("row %1 mixed").arg(row)));
        if (allGrey)
            greyFound << row;
    }
    // The shaded grid must have grey exactly on kGreyRows; the unshaded grid on no row at all.
    QCOMPARE(greyFound, shaded ? kGreyRows : QList<int>());
    // Checks on the constant itself that the break in alternation at rows 14 and 15 is part of the
    // expected pattern.
    QCOMPARE(kGreyRows.contains(14) && kGreyRows.contains(15), true);
}

void TestBookletArtwork::gridHeaderTextsAreCentred_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QList<int>>("edges"); // left edges of the columns, then the right line
    QTest::newRow("shaded") << ":/booklet/grid-shaded.svg"
                            << QList<int> { 0, 45, 92, 272, 345, 418, 437, 516 };
    QTest::newRow("unshaded") << ":/booklet/grid-unshaded.svg"
                              << QList<int> { 0, 47, 94, 274, 347, 420, 439, 517 };
}

void TestBookletArtwork::gridHeaderTextsAreCentred()
{
    QFETCH(QString, resource);
    QFETCH(QList<int>, edges);
    const QImage image = render(resource);
    // Eight edges give seven columns, 0 through 6.
    for (int column = 0; column + 1 < edges.size(); ++column) {
        // the Balance text sits above its underline
        const int bottom = column == 6 ? 19 : kHeaderBottom - 1;
        // Shaded column 6: edges 437 and 516 give a cell x 438..515, y 1..19, with centre 476.5.
        const QRect cell(edges[column] + 1, 1, edges[column + 1] - edges[column] - 1, bottom);
        // inkBounds catches the light edges of the small type, which darkBounds could miss
        // entirely.
        const QRect text = inkBounds(image, cell);
        QVERIFY2(text.isValid(), qPrintable(QStringLiteral("column %1 has no text").arg(column)));
        // The text's horizontal centre must lie within 2 px of the cell's.
        const double cellCentre = (cell.left() + cell.right()) / 2.0;
        const double textCentre = (text.left() + text.right()) / 2.0;
        QVERIFY2(qAbs(cellCentre - textCentre) <= 2.0,
            qPrintable(QStringLiteral("column %1: %2 vs %3").arg(column).arg(textCentre).arg(cellCentre)));
        // small type: nothing taller than the header band allows
        QVERIFY(text.width() < cell.width());
    }
    // the Balance column's header space below its underline is empty
    const QRect below(edges[6] + 1, 21, edges[7] - edges[6] - 1, kHeaderBottom - 21);
    QCOMPARE(countIf(image, below, dark), 0);
}

void TestBookletArtwork::cutMarksShowTheWordOnly()
{
    const QImage horizontal = render(QStringLiteral(":/booklet/cut-horizontal.svg"));
    // The horizontal cut mark's dark pixels must fit, within 1 px, in (3,3)-(20,12) of the 29 x 19
    // picture.
    const QRect h = darkBounds(horizontal, horizontal.rect());
    QVERIFY2(within(h, QRect(QPoint(3, 3), QPoint(20, 12)), 1),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(h.x()).arg(h.y()).arg(h.width()).arg(h.height())));
    QVERIFY(h.width() > h.height());
    // reads left to right: the capital C stands taller than the u after it
    const QRect firstThird(h.left(), h.top(), h.width() / 3, h.height());
    const QRect middleThird(h.left() + h.width() / 3, h.top(), h.width() / 3, h.height());
    QVERIFY(darkBounds(horizontal, firstThird).top() < darkBounds(horizontal, middleThird).top());

    const QImage upright = render(QStringLiteral(":/booklet/cut-upright.svg"));
    const QRect u = darkBounds(upright, upright.rect());
    QVERIFY2(within(u, QRect(QPoint(3, 5), QPoint(12, 22)), 1),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(u.x()).arg(u.y()).arg(u.width()).arg(u.height())));
    QVERIFY(u.height() > u.width());
    // a quarter turn counter-clockwise: the C at the bottom, glyph tops to the left
    const QRect bottomThird(u.left(), u.bottom() - u.height() / 3 + 1, u.width(), u.height() / 3);
    const QRect middle(u.left(), u.top() + u.height() / 3, u.width(), u.height() / 3);
    // In the turned text the capital lies in the bottom third, and its taller stroke reaches
    // further left than the middle third.
    QVERIFY(darkBounds(upright, bottomThird).left() < darkBounds(upright, middle).left());
}

void TestBookletArtwork::testSheets()
{
    for (const char *resource : { ":/booklet/test-sheet-front.svg", ":/booklet/test-sheet-back.svg" }) {
        const QImage image = render(QLatin1String(resource));
        // Both sheets need a one-pixel border on x 1 and 130 and y 1 and 135, with white at 0, 131
        // and 136 just outside.
        for (int y = 1; y <= 135; ++y)
            QVERIFY(dark(image, 1, y) && dark(image, 130, y) && !dark(image, 0, y) && !dark(image, 131, y));
        for (int x = 1; x <= 130; ++x)
            QVERIFY(dark(image, x, 1) && dark(image, x, 135) && !dark(image, x, 0) && !dark(image, x, 136));
    }
    const QImage front = render(QStringLiteral(":/booklet/test-sheet-front.svg"));
    // Searches x 2..129, y 2..134, just inside the border, so the border itself is not in the box.
    const QRect f = darkBounds(front, QRect(2, 2, 128, 133));
    // The front's word sits near the top centre.
    QVERIFY(within(f, QRect(QPoint(49, 8), QPoint(64, 16)), 1));
    // upright: the T stands taller than the o beside it
    QVERIFY(darkBounds(front, QRect(f.left(), f.top(), 4, f.height())).top()
        < darkBounds(front, QRect(f.left() + 6, f.top(), 4, f.height())).top());

    const QImage back = render(QStringLiteral(":/booklet/test-sheet-back.svg"));
    const QRect b = darkBounds(back, QRect(2, 2, 128, 133));
    // The back's word sits near the bottom, to the right of centre.
    QVERIFY(within(b, QRect(QPoint(67, 120), QPoint(82, 128)), 1));
    // upside down: the T is at the right and reaches lowest
    QVERIFY(darkBounds(back, QRect(b.right() - 3, b.top(), 4, b.height())).bottom()
        > darkBounds(back, QRect(b.right() - 9, b.top(), 4, b.height())).bottom());
}

void TestBookletArtwork::miniaturesAndBooklets()
{
    // greyCount counts 0xC0 pixels; inkIn counts pixels below grey 200, the same test as
    // inkBounds.
    auto greyCount = [](const QImage &image, const QRect &area) { return countIf(image, area, lightGrey); };
    auto inkIn = [](const QImage &image, const QRect &area) {
        return countIf(image, area, [](const QImage &i, int x, int y) { return qGray(i.pixel(x, y)) < 200; });
    };

    const QImage shadedUp = render(QStringLiteral(":/booklet/miniature-shaded-up.svg"));
    const QImage shadedDown = render(QStringLiteral(":/booklet/miniature-shaded-down.svg"));
    const QImage plainUp = render(QStringLiteral(":/booklet/miniature-unshaded-up.svg"));
    const QImage plainDown = render(QStringLiteral(":/booklet/miniature-unshaded-down.svg"));
    QVERIFY(greyCount(shadedUp, shadedUp.rect()) > 500);
    QVERIFY(greyCount(shadedDown, shadedDown.rect()) > 500);
    // the header band (no shading, denser ink) at the top right side up, at the bottom upside down
    const QRect top(2, 1, 126, 10);
    const QRect bottom(2, 124, 126, 10);
    // (a shaded band is a pixel row mostly grey; small type only has grey edges)
    auto shadedRows = [&](const QImage &image, const QRect &area) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            rows += greyCount(image, QRect(area.left(), y, area.width(), 1)) > area.width() / 2 ? 1 : 0;
        return rows;
    };
    // a shaded row stands several pixels tall; a reduced ruling line is one grey pixel row
    auto hasShadedBand = [&](const QImage &image, const QRect &area) {
        int run = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // The run resets on any row that is not mostly grey, so three consecutive grey rows
            // are needed.
            run = greyCount(image, QRect(area.left(), y, area.width(), 1)) > area.width() / 2 ? run + 1 : 0;
            if (run >= 3)
                return true;
        }
        return false;
    };
    // Inset 2 px at both sides to keep the border columns out of the rows tested.
    QVERIFY(hasShadedBand(shadedUp, shadedUp.rect().adjusted(2, 0, -2, 0)));
    QCOMPARE(shadedRows(shadedUp, top), 0);
    // Side up, the shaded miniature's header band at the top has no grey rows while the bottom
    // band does; the upside-down picture is the reverse.
    QVERIFY(shadedRows(shadedUp, bottom) > 0);
    QCOMPARE(shadedRows(shadedDown, bottom), 0);
    QVERIFY(shadedRows(shadedDown, top) > 0);
    // unshaded: the header band is crossed by no row line, the body by many
    auto ruledRows = [](const QImage &image, const QRect &area) {
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int inked = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                inked += qGray(image.pixel(x, y)) < 235 ? 1 : 0;
            // 126 * 4 / 5 is 100 in integer arithmetic, so a row needs at least 101 pixels below
            // grey 235.
            rows += inked > area.width() * 4 / 5 ? 1 : 0;
        }
        return rows;
    };
    QCOMPARE(ruledRows(plainUp, top), 0);
    // At least two rule lines must cross the body band, while the header band has none.
    QVERIFY(ruledRows(plainUp, bottom) >= 2);
    QCOMPARE(ruledRows(plainDown, bottom), 0);
    QVERIFY(ruledRows(plainDown, top) >= 2);
    // the unshaded miniature: no grey, and white beyond its 130 x 135 corner
    for (const QImage *image : { &plainUp, &plainDown }) {
        QVERIFY(!hasShadedBand(*image, QRect(2, 0, 126, 135)));
        // x 132..177 over the full height and y 137..194 over the full width must hold no ink.
        QCOMPARE(inkIn(*image, QRect(132, 0, 46, 195)), 0);
        QCOMPARE(inkIn(*image, QRect(0, 137, 178, 58)), 0);
    }

    // The band check starts at x 40, so the left 40 columns never take part.
    QVERIFY(hasShadedBand(render(QStringLiteral(":/booklet/folded-shaded.svg")), QRect(40, 0, 90, 145)));
    QVERIFY(!hasShadedBand(render(QStringLiteral(":/booklet/folded-unshaded.svg")), QRect(40, 0, 90, 135)));

    // the finished booklet: headers along the top, a mid-grey block, white beyond 138 x 87
    const QImage finished = render(QStringLiteral(":/booklet/finished-booklet.svg"));
    // Exact pixel equality: the block must be drawn in flat 0x80 grey with no blending at these
    // points.
    QCOMPARE(finished.pixel(60, 60), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(finished.pixel(130, 80), qRgb(0x80, 0x80, 0x80));
    QVERIFY(inkIn(finished, QRect(0, 0, 138, 20)) > 100);
    // x 140..254 and y 89..272 must be free of ink.
    QCOMPARE(inkIn(finished, QRect(140, 0, 115, 273)), 0);
    QCOMPARE(inkIn(finished, QRect(0, 89, 255, 184)), 0);
}

void TestBookletArtwork::pictureBoxShowsArtworkUnscaledFromTopLeft()
{
    // The windows are constructed but not shown; grab still renders their widgets.
    frmCheck shaded;
    frmCheck5 unshaded;
    // shaded: a one-pixel border, the bitmap from (1, 1), its last column and row clipped
    const QImage s = shaded.Picture1->grab().toImage();
    QCOMPARE(s.size(), QSize(518, 543));
    QVERIFY(dark(s, 0, 100) && dark(s, 100, 0)); // the box's own border
    // The bitmap's vertical at x 45 appears at window x 46 on bitmap row 54, with white pixels on
    // either side.
    QVERIFY(dark(s, 1 + 45, 1 + 54));
    QVERIFY(!dark(s, 1 + 44, 1 + 54) && !dark(s, 1 + 46, 1 + 54));
    // Bitmap y 70 is in row 2, 63..77, one of the grey rows.
    QVERIFY(lightGrey(s, 1 + 200, 1 + 70)); // row 2
    // unshaded: no border, the bitmap's own frame at x 0 and y 0
    const QImage u = unshaded.Picture1->grab().toImage();
    QCOMPARE(u.size(), QSize(517, 541));
    // Without a border the bitmap's own lines land at their bitmap positions, 0 and 47, and row 2
    // stays white.
    QVERIFY(dark(u, 0, 54) && dark(u, 47, 54) && !dark(u, 46, 54) && !dark(u, 48, 54));
    QVERIFY(white(u, 200, 70));
    // the cut marks: the word inside the box
    const QImage cut = shaded.cutMarks[0]->grab().toImage();
    QCOMPARE(cut.size(), QSize(29, 19));
    // Only checks that the word leaves more than 10 dark pixels in the grab.
    QVERIFY(countIf(cut, cut.rect(), dark) > 10);
}

void TestBookletArtwork::artworkIsSharedWhileShownAndFreedAfter()
{
    // A weak_ptr watches the parsed artwork without keeping it alive.
    std::weak_ptr<const SvgArtwork> parsed;
    {
        const std::shared_ptr<const SvgArtwork> first = SvgArtwork::shared(":/booklet/cut-upright.svg");
        const std::shared_ptr<const SvgArtwork> second = SvgArtwork::shared(":/booklet/cut-upright.svg");
        QCOMPARE(first.get(), second.get());
        QVERIFY(first->isValid());
        // The temporary for the other resource is dropped at the end of this statement.
        QVERIFY(SvgArtwork::shared(":/booklet/cut-horizontal.svg").get() != first.get());
        parsed = first;
    }
    // Nothing keeps a picture that no window shows.
    QVERIFY(parsed.expired());
    // Once the cached object has expired, asking again parses a new one rather than returning an
    // empty pointer.
    QVERIFY(SvgArtwork::shared(":/booklet/cut-upright.svg")->isValid());
}

QUILLANE_TEST_MAIN(TestBookletArtwork)
#include "tst_bookletartwork.moc"
