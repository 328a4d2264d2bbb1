/*
 * Tests two placement functions for windows. clientGeometryInside takes a requested top-left and
 * client size, the window frame's margins and a screen's available area, and returns the client
 * rectangle. It keeps the requested rectangle when the framed window fits, moves it when it sticks
 * out, and shrinks it when it is too large. movedInside shifts a rectangle into an area without
 * changing its size.
 */
#include "common/WindowPlacement.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QMargins>
#include <QtTest>

using namespace quillane;

// Where a window goes so that it lies in a screen's available area.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void clientGeometryInside_data();
    void clientGeometryInside();
    void movedInside_data();
    void movedInside();
};

void TestWindowPlacement::clientGeometryInside_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");

    // Two available areas: a large screen and a laptop screen with room for only 768 rows.
    const QRect large(0, 0, 1920, 1200);
    const QRect laptop(0, 0, 1366, 768);
    // the register frame where it fits: as asked, where it was put
    QTest::newRow("fits") << QPoint(5, 30) << QSize(927, 714) << QMargins() << large << QRect(5, 30, 927, 714);
    // The frame extends 20 pixels above the client and 2 pixels on the other sides; the framed
    // rectangle still fits, so nothing changes.
    QTest::newRow("fits with frame") << QPoint(5, 30) << QSize(927, 714) << QMargins(2, 20, 2, 2) << large
                                     << QRect(5, 30, 927, 714);
    // too low on the screen: moved up, not cut
    QTest::newRow("moved up") << QPoint(5, 100) << QSize(927, 714) << QMargins(1, 24, 1, 1) << laptop
                              << QRect(5, 53, 927, 714);
    // the booklet frame on a laptop: cut to the height that fits
    QTest::newRow("cut to the height") << QPoint(5, 30) << QSize(1227, 873) << QMargins(2, 2, 2, 2) << laptop
                                       << QRect(5, 2, 1227, 764);
    // The framed width, 1600 + 2 + 2, exceeds 1366, so the width is cut to 1362 and x becomes 2.
    // Likewise the height is cut to 768 - 4 = 764 and y becomes 2.
    QTest::newRow("cut both ways") << QPoint(5, 30) << QSize(1600, 1167) << QMargins(2, 2, 2, 2) << laptop
                                   << QRect(2, 2, 1362, 764);
    // a panel at the top and another screen to the left
    QTest::newRow("second screen with panel")
        << QPoint(1400, 0) << QSize(1227, 873) << QMargins() << QRect(1366, 27, 1280, 693)
        << QRect(1400, 27, 1227, 693);
    // The right edge would reach 1100 + 927 = 2027, past 1920, so x moves to 1920 - 927 = 993 and
    // the size is kept.
    QTest::newRow("beyond the right edge") << QPoint(1100, 30) << QSize(927, 714) << QMargins() << large
                                           << QRect(993, 30, 927, 714);
}

void TestWindowPlacement::clientGeometryInside()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, asked);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // Qualified with quillane:: because this test slot has the same name and would otherwise hide
    // the function.
    const QRect client = quillane::clientGeometryInside(topLeft, asked, frame, area);
    QCOMPARE(client, expected);
    // Whatever the row, the frame added to the result must lie inside the area.
    QVERIFY(area.contains(client.marginsAdded(frame)));
}

void TestWindowPlacement::movedInside_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // This area covers x from 100 to 899 and y from 50 to 649.
    const QRect area(100, 50, 800, 600);
    QTest::newRow("inside stays") << QRect(200, 100, 300, 200) << area << QRect(200, 100, 300, 200);
    QTest::newRow("above and left") << QRect(0, 0, 300, 200) << area << QRect(100, 50, 300, 200);
    // 800 + 300 overruns 900, so x becomes 900 - 300 = 600; 600 + 200 overruns 650, so y becomes
    // 450.
    QTest::newRow("below and right") << QRect(800, 600, 300, 200) << area << QRect(600, 450, 300, 200);
    // A rectangle larger than the area keeps its size, takes the area's top-left corner, and
    // overhangs to the right and bottom.
    QTest::newRow("larger keeps its corner inside") << QRect(300, 300, 900, 700) << area
                                                    << QRect(100, 50, 900, 700);
}

void TestWindowPlacement::movedInside()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // Qualified with quillane:: for the same reason: the slot's own name would hide the function.
    QCOMPARE(quillane::movedInside(rect, area), expected);
}

QUILLANE_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
