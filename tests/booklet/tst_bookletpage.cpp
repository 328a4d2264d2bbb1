/*
 * Qt Test cases that drive the booklet printing page, in its shaded and unshaded variants, and
 * check where its elements land in twips. Each test builds a page with makeBookletPage and lets
 * the pending timer-driven passes finish with waitForPasses. It then acts through keys, wheel,
 * clicks, mouse moves or direct calls, and waits again before comparing places. Timer1 carries the
 * layout pass that follows the slider and Timer3 the restore pass that reads Text1; the tests
 * expect both to be idle after waitForPasses. Activation is checked through the
 * frameCaptionRequested and frameSizeRequested signals, with the screen size injected and message
 * boxes answered by MessageBoxAnswerer.
 */
#include "BookletTestPages.h"
#include "booklet/LineControl.h"
#include "booklet/PictureBox.h"
#include "booklet/frmCheck.h"
#include "booklet/frmCheck5.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;
using namespace quillane::test;

namespace {

// Reads the vertical place a control keeps in its "topTwips" dynamic property; a control without
// that property reads as 0 through QVariant::toInt.
int topTwips(const QWidget *w)
{
    return w->property("topTwips").toInt();
}

// Searches every descendant of page by object name and type, and ends the whole run with qFatal
// when nothing matches. A renamed control, or one of another type, then stops the tests at once
// instead of handing a null pointer to the comparisons.
template <typename T> T *child(QWidget *page, const char *name)
{
    T *found = page->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Every moving element's place, to see that something moved or did not.
QList<int> movingPlaces(BookletPage *page)
{
    // The order is fixed: thirteen widget tops, then y1 of the three lines. Two lists taken before
    // and after an action are therefore equal only if each of these sixteen elements kept its
    // place.
    QList<int> places;
    for (const char *name : { "Picture1", "Picture6", "Picture7", "Picture8", "Picture9", "Picture10",
             "Picture11", "Label24", "Label25", "Label26", "Label27", "Label28", "Text3" })
        places << topTwips(child<QWidget>(page, name));
    for (const char *name : { "Line1", "Line2", "Line5" })
        places << child<LineControl>(page, name)->y1Twips();
    return places;
}

// Page tops of the layout table for the positions a wheel notch or a page
// step reaches from the centre.
int calibrationTop(int position)
{
    // Only positions reachable from 10 by one wheel notch or one click below the thumb are listed.
    // Any other gives -1, which no page top equals, so an unexpected step count fails the
    // comparison instead of matching by chance.
    switch (position) {
    case 11:
        return 3885;
    case 12:
        return 3935;
    case 13:
        return 4005;
    case 15:
        return 4105;
    default:
        return -1;
    }
}

void pressKeys(QWidget *widget, Qt::Key key, int times)
{
    // Each press is a separate key event, so a count of zero sends nothing and leaves the slider
    // where it is.
    for (int i = 0; i < times; ++i)
        QTest::keyClick(widget, key);
}

// Moves the mouse over a blank spot of the window (between page and panel).
void moveOverBackground(BookletPage *page)
{
    // Two moves to different points, so the page sees real movement over the blank spot even if
    // the cursor already stood at the first one.
    QTest::mouseMove(page, QPoint(740, 20));
    QTest::mouseMove(page, QPoint(742, 24));
}

} // namespace

// Each slot ending in _data fills a table for the slot of the same name; QtTest runs that slot
// once per row, which reads the row with QFETCH.
class TestBookletPage : public QObject {
    Q_OBJECT
private slots:
    void windowIsBuiltFromItsVariant_data();
    void windowIsBuiltFromItsVariant();
    void layoutPassFollowsSlider_data();
    void layoutPassFollowsSlider();
    void newWindowLaysOutForCentre_data();
    void newWindowLaysOutForCentre();
    void wheelAndClickOnSliderArmLayout_data();
    void wheelAndClickOnSliderArmLayout();
    void armingWhilePendingRunsOnePass();
    void mouseOverBackgroundOrSliderArmsLayout_data();
    void mouseOverBackgroundOrSliderArmsLayout();
    void restorePutsBackStoredOffset_data();
    void restorePutsBackStoredOffset();
    void restoreIgnoresOtherTexts_data();
    void restoreIgnoresOtherTexts();
    void activationSetsCaptionAndTitle_data();
    void activationSetsCaptionAndTitle();
    void resolutionSizesFrame_data();
    void resolutionSizesFrame();
    void narrowScreenWarnsOnEveryActivation();
};

void TestBookletPage::windowIsBuiltFromItsVariant_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pictureTwips");
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<int>("rightCutLineX");
    QTest::addColumn<bool>("hasResolutionLabels");
    QTest::addColumn<QString>("notesMiddle");
    // The variants differ in picture size, picture border, the x of the right cut line Line4,
    // whether the resolution labels exist, and one comma in the notes text.
    QTest::newRow("shaded") << BookletVariant::Shaded << "frmCheck" << QRect(1950, 3750, 7765, 8145) << true
                            << 9705 << true << "back side, with some printers, you";
    QTest::newRow("unshaded") << BookletVariant::Unshaded << "frmCheck5" << QRect(1950, 3750, 7755, 8115)
                              << false << 9725 << false << "back side, with some printers you";
}

void TestBookletPage::windowIsBuiltFromItsVariant()
{
    QFETCH(BookletVariant, variant);
    QFETCH(QString, name);
    QFETCH(QRect, pictureTwips);
    QFETCH(bool, bordered);
    QFETCH(int, rightCutLineX);
    QFETCH(bool, hasResolutionLabels);
    QFETCH(QString, notesMiddle);
    auto page = makeBookletPage(variant);

    QCOMPARE(page->objectName(), name);
    QCOMPARE(page->windowTitle(), QStringLiteral("Foldwright Printer"));
    // The design size is in twips and the widget size in pixels at 15 twips per pixel: 20910 / 15
    // = 1394 and 14580 / 15 = 972.
    QCOMPARE(page->size(), QSize(20910 / 15, 14580 / 15));
    QCOMPARE(page->palette().color(QPalette::Window), QColor(Qt::white));

    auto *picture = child<PictureBox>(page.get(), "Picture1");
    // Built in left, top, width, height order so it matches the QRect(x, y, w, h) given in the
    // row.
    QCOMPARE(QRect(picture->property("leftTwips").toInt(), topTwips(picture),
                 picture->property("widthTwips").toInt(), picture->property("heightTwips").toInt()),
        pictureTwips);
    QCOMPARE(picture->isBordered(), bordered);
    QCOMPARE(child<LineControl>(page.get(), "Line4")->x1Twips(), rightCutLineX);

    auto *slider = child<QSlider>(page.get(), "Slider1");
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 20);
    QCOMPARE(slider->value(), 10);
    QCOMPARE(slider->orientation(), Qt::Vertical);

    QCOMPARE(child<QTextEdit>(page.get(), "Text2")->toPlainText(), QStringLiteral(" Foldwright Printer"));
    QCOMPARE(child<QTextEdit>(page.get(), "Text302")->toPlainText(),
        QStringLiteral("After you print both sides of the 20 copies, trim the access paper from all 4 "
                       "sides, and fold them in half. Do the same for the cover Page. Put 3  staples "
                       "through the center of the pages."));
    QVERIFY(child<QTextEdit>(page.get(), "Text4")->toPlainText().contains(notesMiddle));
    QCOMPARE(child<QLabel>(page.get(), "Label201")->text(), QStringLiteral("Back  of Page"));
    QCOMPARE(child<QLabel>(page.get(), "Label31")->text(), QStringLiteral("3/8 inch   Higher"));
    // QCOMPARE on doubles uses a fuzzy compare, so 6.75 points is matched without exact float
    // equality.
    QCOMPARE(child<QLabel>(page.get(), "Label31")->font().pointSizeF(), 6.75);
    QVERIFY(child<QLineEdit>(page.get(), "Text1")->isVisible());
    QVERIFY(!child<QLineEdit>(page.get(), "Text3")->isVisible());

    // the print request flag: enabled, outside the visible area
    auto *flag = child<QPushButton>(page.get(), "Command1");
    QVERIFY(flag->isEnabled());
    // An x at or past the page width puts the button to the right of what the window shows.
    QVERIFY(flag->x() >= page->width());

    // Only the presence of the labels is checked here; their text is covered by
    // resolutionSizesFrame.
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Restxt")) != nullptr, hasResolutionLabels);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("Label2")) != nullptr, hasResolutionLabels);

    // 21 scale labels, "10" at the top to "-10" at the bottom
    for (int position = 0; position <= 20; ++position) {
        // Label position p shows 10 - p, e.g. scaleLabel13 shows "-3", the same text Text1 gets
        // for slider value 13.
        auto *label = child<QLabel>(page.get(), qPrintable(QStringLiteral("scaleLabel%1").arg(position)));
        QCOMPARE(label->text(), QString::number(10 - position));
    }
    QVERIFY(child<QLabel>(page.get(), "scaleLabel0")->y() < child<QLabel>(page.get(), "scaleLabel20")->y());
}

void TestBookletPage::layoutPassFollowsSlider_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("offsetText");
    QTest::addColumn<int>("pageTop");
    QTest::addColumn<int>("outerStaples");
    QTest::addColumn<int>("middleStaples");
    QTest::addColumn<int>("topCutMarks");
    QTest::addColumn<int>("bottomCutMarks");
    QTest::addColumn<int>("foldLabel");
    QTest::addColumn<int>("foldLine");
    QTest::addColumn<int>("bottomCutLine");
    QTest::addColumn<int>("topMarker");

    const auto S = BookletVariant::Shaded;
    const auto U = BookletVariant::Unshaded;
    // Columns are twips tops after the pass for one slider position, with offsetText equal to 10 -
    // position. At each position the two variants share the page top, staple and cut-mark columns,
    // and may differ in fold label, bottom cut line and top marker.
    QTest::newRow("shaded 0") << S << 0 << "10" << 3255 << 7305 << 7305 << 2880 << 11490 << 7230 << 7330
                              << 11380 << 3370;
    QTest::newRow("shaded 10") << S << 10 << "0" << 3750 << 7805 << 7805 << 3420 << 11995 << 7730 << 7830
                               << 11880 << 3870;
    QTest::newRow("shaded 13") << S << 13 << "-3" << 4005 << 8035 << 8035 << 3650 << 12250 << 7940 << 8090
                               << 12130 << 4020;
    QTest::newRow("shaded 15") << S << 15 << "-5" << 4105 << 8155 << 8165 << 3750 << 12350 << 8040 << 8190
                               << 12240 << 4120;
    QTest::newRow("shaded 20") << S << 20 << "-10" << 4355 << 8405 << 8405 << 4000 << 12650 << 8290 << 8430
                               << 12480 << 4370;
    QTest::newRow("unshaded 0") << U << 0 << "10" << 3255 << 7305 << 7305 << 2880 << 11490 << 7250 << 7330
                                << 11410 << 3265;
    QTest::newRow("unshaded 10") << U << 10 << "0" << 3750 << 7805 << 7805 << 3420 << 11995 << 7750 << 7830
                                 << 11875 << 3765;
    QTest::newRow("unshaded 13") << U << 13 << "-3" << 4005 << 8035 << 8035 << 3650 << 12250 << 7970 << 8090
                                 << 12160 << 4020;
    QTest::newRow("unshaded 15") << U << 15 << "-5" << 4105 << 8155 << 8165 << 3750 << 12350 << 8070 << 8190
                                 << 12270 << 4120;
    QTest::newRow("unshaded 20") << U << 20 << "-10" << 4355 << 8405 << 8405 << 4000 << 12650 << 8320 << 8430
                                 << 12510 << 4370;
}

void TestBookletPage::layoutPassFollowsSlider()
{
    QFETCH(BookletVariant, variant);
    QFETCH(int, position);
    QFETCH(QString, offsetText);
    QFETCH(int, pageTop);
    QFETCH(int, outerStaples);
    QFETCH(int, middleStaples);
    QFETCH(int, topCutMarks);
    QFETCH(int, bottomCutMarks);
    QFETCH(int, foldLabel);
    QFETCH(int, foldLine);
    QFETCH(int, bottomCutLine);
    QFETCH(int, topMarker);
    auto page = makeBookletPage(variant);
    // The pass armed at construction must finish first, so the key presses start from the centre
    // layout.
    QVERIFY(waitForPasses(page.get()));

    // the user moves the slider with the keyboard; the page follows after the pass
    auto *slider = child<QSlider>(page.get(), "Slider1");
    slider->setFocus();
    // Signed distance from the centre: position 13 gives three Key_Down presses, position 0 gives
    // ten Key_Up presses. The value is then checked to have reached the row's position.
    const int steps = position - 10;
    pressKeys(slider, steps < 0 ? Qt::Key_Up : Qt::Key_Down, qAbs(steps));
    QCOMPARE(slider->value(), position);
    if (steps != 0) {
        // The picture still stands at the centre top of 3750 while Timer1 is pending, so the
        // layout moves only when the pass runs, not on each key.
        QCOMPARE(topTwips(page->Picture1), 3750); // not before the pass
        QVERIFY(page->Timer1->isActive());
    }
    QVERIFY(waitForPasses(page.get()));

    QCOMPARE(child<QLineEdit>(page.get(), "Text1")->text(), offsetText);
    QCOMPARE(topTwips(child<QWidget>(page.get(), "Picture1")), pageTop);
    QCOMPARE(child<LineControl>(page.get(), "Line1")->y1Twips(), pageTop);
    QCOMPARE(child<LineControl>(page.get(), "Line1")->y2Twips(), pageTop);
    for (const char *name : { "Picture7", "Picture10", "Picture8", "Picture11" })
        QCOMPARE(topTwips(child<QWidget>(page.get(), name)), outerStaples);
    for (const char *name : { "Picture6", "Picture9" })
        QCOMPARE(topTwips(child<QWidget>(page.get(), name)), middleStaples);
    for (const char *name : { "Label25", "Label26" })
        QCOMPARE(topTwips(child<QWidget>(page.get(), name)), topCutMarks);
    for (const char *name : { "Label27", "Label28" })
        QCOMPARE(topTwips(child<QWidget>(page.get(), name)), bottomCutMarks);
    QCOMPARE(topTwips(child<QWidget>(page.get(), "Label24")), foldLabel);
    QCOMPARE(child<LineControl>(page.get(), "Line5")->y1Twips(), foldLine);
    QCOMPARE(child<LineControl>(page.get(), "Line2")->y2Twips(), bottomCutLine);
    QCOMPARE(topTwips(child<QWidget>(page.get(), "Text3")), topMarker);
    // what is drawn stands at the nearest pixel of the twips place
    QCOMPARE(page->Picture1->y(), qRound(pageTop / 15.0));
    QCOMPARE(page->Line1->y(), qRound(pageTop / 15.0));
    // the fixed elements stay where they are
    QCOMPARE(child<LineControl>(page.get(), "Line3")->x1Twips(), 1950);
    QCOMPARE(
        topTwips(child<QWidget>(page.get(), "Picture2")), variant == BookletVariant::Shaded ? 2475 : 2460);
}

void TestBookletPage::newWindowLaysOutForCentre_data()
{
    addVariantRows();
}

void TestBookletPage::newWindowLaysOutForCentre()
{
    QFETCH(BookletVariant, variant);
    auto page = makeBookletPage(variant);
    // A new page arms Timer1 once, as a 100 ms single shot, with Timer3 idle and Text1 empty until
    // that first pass writes it.
    QVERIFY(page->Timer1->isActive());
    QVERIFY(page->Timer1->isSingleShot());
    QCOMPARE(page->Timer1->interval(), 100);
    QVERIFY(!page->Timer3->isActive());
    QCOMPARE(page->Text1->text(), QString());

    QVERIFY(waitForPasses(page.get()));
    QCOMPARE(page->Text1->text(), QStringLiteral("0"));
    QCOMPARE(topTwips(page->Picture1), 3750);
    // The two cut marks start at different design places; after the centre pass both read 3420,
    // the topCutMarks value for position 10.
    QCOMPARE(topTwips(page->cutMarks[0]), 3420);
    QCOMPARE(topTwips(page->cutMarks[1]), 3420); // design places differ; the pass lines them up
    QCOMPARE(page->Slider1->value(), 10);
}

void TestBookletPage::wheelAndClickOnSliderArmLayout_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<bool>("wheel");
    QTest::newRow("shaded, wheel") << BookletVariant::Shaded << true;
    QTest::newRow("shaded, click below the thumb") << BookletVariant::Shaded << false;
    QTest::newRow("unshaded, wheel") << BookletVariant::Unshaded << true;
    QTest::newRow("unshaded, click below the thumb") << BookletVariant::Unshaded << false;
}

void TestBookletPage::wheelAndClickOnSliderArmLayout()
{
    QFETCH(BookletVariant, variant);
    QFETCH(bool, wheel);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    QSlider *slider = page->Slider1;
    if (wheel) {
        // one notch towards the user moves the thumb down one step
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        // An angleDelta of -120 is one standard wheel notch turned towards the user; it must raise
        // the value above 10 and arm Timer1.
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    } else {
        // Clicking 8 pixels above the slider's bottom edge lands below the centred thumb, so the
        // value steps up from 10.
        QTest::mouseClick(
            slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, slider->height() - 8));
    }
    QVERIFY(slider->value() > 10);
    QVERIFY(page->Timer1->isActive());
    QVERIFY(waitForPasses(page.get()));
    // Whatever step the wheel or click took, Text1 must read 10 - value and the page top must
    // match calibrationTop for that value.
    QCOMPARE(page->Text1->text(), QString::number(10 - slider->value()));
    QCOMPARE(topTwips(page->Picture1), calibrationTop(slider->value()));
}

void TestBookletPage::armingWhilePendingRunsOnePass()
{
    auto page = makeBookletPage(BookletVariant::Unshaded);
    QVERIFY(waitForPasses(page.get()));
    // Each timeout of Timer1 is one layout pass, so the spy counts passes.
    QSignalSpy passes(page->Timer1, &QTimer::timeout);
    page->armLayoutPass();
    page->armLayoutPass();
    // Two explicit arms and a mouse move over the background, all before the first pass fires,
    // must still give a single pass.
    moveOverBackground(page.get());
    QVERIFY(passes.wait(1000));
    // The extra 250 ms is well past the 100 ms interval, enough for a second pass to fire if one
    // had been queued.
    QTest::qWait(250);
    QCOMPARE(passes.size(), 1);
    QVERIFY(!page->Timer1->isActive()); // no timer keeps running
}

void TestBookletPage::mouseOverBackgroundOrSliderArmsLayout_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<bool>("overSlider");
    QTest::newRow("shaded, background") << BookletVariant::Shaded << false;
    QTest::newRow("shaded, slider") << BookletVariant::Shaded << true;
    QTest::newRow("unshaded, background") << BookletVariant::Unshaded << false;
    QTest::newRow("unshaded, slider") << BookletVariant::Unshaded << true;
}

void TestBookletPage::mouseOverBackgroundOrSliderArmsLayout()
{
    QFETCH(BookletVariant, variant);
    QFETCH(bool, overSlider);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));

    // a position set without a user action waits for the mouse
    page->Slider1->setValue(0);
    // 150 ms exceeds the 100 ms interval, so any pass armed by setValue would have run. Text1
    // still reading "0" and Timer1 being idle show none was armed.
    QTest::qWait(150);
    QCOMPARE(page->Text1->text(), QStringLiteral("0"));
    QVERIFY(!page->Timer1->isActive());

    // Two moves to different points over the slider, as moveOverBackground does over the blank
    // spot; either place arms the pass.
    if (overSlider) {
        QTest::mouseMove(page->Slider1, QPoint(5, 5));
        QTest::mouseMove(page->Slider1, QPoint(6, 8));
    } else {
        moveOverBackground(page.get());
    }
    QVERIFY(page->Timer1->isActive());
    QVERIFY(waitForPasses(page.get()));
    // Position 0 reached through setValue gives the same text "10" and top 3255 as the position 0
    // rows of layoutPassFollowsSlider.
    QCOMPARE(page->Text1->text(), QStringLiteral("10"));
    QCOMPARE(topTwips(page->Picture1), 3255);
}

void TestBookletPage::restorePutsBackStoredOffset_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("pageTop");
    QTest::addColumn<int>("restoredStaples");
    QTest::addColumn<int>("restoredBottomLine");
    QTest::addColumn<int>("laidOutStaples");
    QTest::addColumn<int>("laidOutBottomLine");
    // Stored text maps to slider 10 - text, e.g. "-3" to 13 with page top 4005. Staples and bottom
    // line may stand at restore places first, unshaded -3 at 7955 and 12050, and reach the layout
    // places 8035 and 12160 only after the next layout pass.
    QTest::newRow("unshaded -3") << BookletVariant::Unshaded << "-3" << 13 << 4005 << 7955 << 12050 << 8035
                                 << 12160;
    QTest::newRow("unshaded 0") << BookletVariant::Unshaded << "0" << 10 << 3750 << 7805 << 11910 << 7805
                                << 11875;
    QTest::newRow("unshaded 10") << BookletVariant::Unshaded << "10" << 0 << 3255 << 7305 << 11410 << 7305
                                 << 11410;
    QTest::newRow("unshaded -10") << BookletVariant::Unshaded << "-10" << 20 << 4355 << 8305 << 12390 << 8405
                                  << 12510;
    QTest::newRow("shaded -3") << BookletVariant::Shaded << "-3" << 13 << 4005 << 8035 << 12160 << 8035
                               << 12130;
    QTest::newRow("shaded 5") << BookletVariant::Shaded << "5" << 5 << 3505 << 7555 << 11650 << 7555 << 11640;
}

void TestBookletPage::restorePutsBackStoredOffset()
{
    QFETCH(BookletVariant, variant);
    QFETCH(QString, stored);
    QFETCH(int, slider);
    QFETCH(int, pageTop);
    QFETCH(int, restoredStaples);
    QFETCH(int, restoredBottomLine);
    QFETCH(int, laidOutStaples);
    QFETCH(int, laidOutBottomLine);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    // Text3's top is saved before the restore pass, which must leave it where it was.
    const int markerBefore = topTwips(page->Text3);

    // what Open does: the stored text into Text1, then the restore pass
    page->Text1->setText(stored);
    // The restore pass runs on Timer3, not Timer1, and is checked to be pending before the wait.
    page->armRestorePass();
    QVERIFY(page->Timer3->isActive());
    QVERIFY(waitForPasses(page.get()));

    QCOMPARE(page->Slider1->value(), slider);
    QCOMPARE(topTwips(page->Picture1), pageTop);
    QCOMPARE(page->Line1->y1Twips(), pageTop);
    QCOMPARE(topTwips(page->stapleMarks[0]), restoredStaples);
    QCOMPARE(page->Line2->y1Twips(), restoredBottomLine);
    QCOMPARE(topTwips(page->Text3), markerBefore);
    QCOMPARE(page->Text1->text(), stored);
    QVERIFY(!page->Timer1->isActive()); // the restored layout holds until the mouse moves

    moveOverBackground(page.get());
    QVERIFY(waitForPasses(page.get()));
    QCOMPARE(topTwips(page->Picture1), pageTop);
    for (PictureBox *mark : page->stapleMarks)
        QCOMPARE(topTwips(mark), laidOutStaples);
    QCOMPARE(page->Line2->y1Twips(), laidOutBottomLine);
    QCOMPARE(page->Text1->text(), stored);
}

void TestBookletPage::restoreIgnoresOtherTexts_data()
{
    QTest::addColumn<BookletVariant>("variant");
    QTest::addColumn<QString>("stored");
    // Seven texts per variant that are not a bare integer from -10 to 10: signs, a leading or
    // trailing space, letters, a decimal, the out-of-range 11 and the empty string. Row names read
    // like "shaded '+3'".
    for (const auto &[variant, label] : { std::pair { BookletVariant::Shaded, "shaded" },
             std::pair { BookletVariant::Unshaded, "unshaded" } }) {
        for (const char *text : { "+3", " 3", "abc", "-3 ", "3.0", "11", "" })
            QTest::addRow("%s '%s'", label, text) << variant << QString::fromLatin1(text);
    }
}

void TestBookletPage::restoreIgnoresOtherTexts()
{
    QFETCH(BookletVariant, variant);
    QFETCH(QString, stored);
    auto page = makeBookletPage(variant);
    QVERIFY(waitForPasses(page.get()));
    const QList<int> before = movingPlaces(page.get());

    page->Text1->setText(stored);
    page->armRestorePass();
    QVERIFY(waitForPasses(page.get()));
    // The full list of sixteen places must be unchanged, so no moving element may shift even
    // slightly.
    QCOMPARE(movingPlaces(page.get()), before);
    QCOMPARE(page->Slider1->value(), 10);
    QCOMPARE(page->Text1->text(), stored);

    // the next layout pass puts the slider's offset text back
    moveOverBackground(page.get());
    QVERIFY(waitForPasses(page.get()));
    // The layout pass rewrites Text1 from the slider, still at 10, which gives "0".
    QCOMPARE(page->Text1->text(), QStringLiteral("0"));
}

void TestBookletPage::activationSetsCaptionAndTitle_data()
{
    addVariantRows();
}

void TestBookletPage::activationSetsCaptionAndTitle()
{
    QFETCH(BookletVariant, variant);
    auto page = makeBookletPage(variant);
    QSignalSpy captions(page.get(), &FramePage::frameCaptionRequested);
    QSignalSpy sizes(page.get(), &FramePage::frameSizeRequested);
    // Text2 is changed and hidden first, so the checks after activate show that activation itself
    // puts back the title text and shows it.
    page->Text2->setPlainText(QStringLiteral("changed"));
    page->Text2->hide();

    page->activate();
    QCOMPARE(captions.size(), 1);
    // first() is the argument list of the first emission, and its first() is the caption argument.
    QCOMPARE(captions.first().first().toString(), QStringLiteral("Foldwright Printer"));
    QCOMPARE(page->Text2->toPlainText(), QStringLiteral(" Foldwright Printer"));
    QVERIFY(page->Text2->isVisible());
    // only the shaded window fits the frame to the screen
    QCOMPARE(sizes.size(), variant == BookletVariant::Shaded ? 1 : 0);
}

void TestBookletPage::resolutionSizesFrame_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("frameHeight");
    // Frame width and height come in twips from the screen width: 1279 and 1280 give different
    // frames, as do 1599 and 1600. 1400 and 2560 share the sizes of the widths below them.
    QTest::newRow("1024") << QSize(1024, 768) << "1024 x 768" << 15400 << 11100;
    QTest::newRow("1279") << QSize(1279, 1024) << "1279 x 1024" << 15400 << 11100;
    QTest::newRow("1280") << QSize(1280, 1024) << "1280 x 1024" << 18400 << 13100;
    QTest::newRow("1400") << QSize(1400, 1050) << "1400 x 1050" << 21000 << 15250;
    QTest::newRow("1599") << QSize(1599, 1200) << "1599 x 1200" << 21000 << 15250;
    QTest::newRow("1600") << QSize(1600, 1200) << "1600 x 1200" << 24000 << 17500;
    QTest::newRow("2560") << QSize(2560, 1440) << "2560 x 1440" << 24000 << 17500;
}

void TestBookletPage::resolutionSizesFrame()
{
    QFETCH(QSize, screen);
    QFETCH(QString, shown);
    QFETCH(int, frameWidth);
    QFETCH(int, frameHeight);
    // The answerer exists before the page is activated. With no answers queued, an empty seen()
    // shows that none of these screen sizes opened a message box.
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(BookletVariant::Shaded);
    // The lambda captures screen by value, so the page reads the row's size however often it asks.
    page->setScreenSizeSource([screen] { return screen; });
    QSignalSpy sizes(page.get(), &FramePage::frameSizeRequested);

    page->activate();
    QCOMPARE(page->Restxt->text(), shown);
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.first().at(0).toInt(), frameWidth);
    QCOMPARE(sizes.first().at(1).toInt(), frameHeight);
    QVERIFY(answerer.seen().isEmpty());
}

void TestBookletPage::narrowScreenWarnsOnEveryActivation()
{
    test::MessageBoxAnswerer answerer;
    auto page = makeBookletPage(BookletVariant::Shaded);
    page->setScreenSizeSource([] { return QSize(800, 600); });
    QSignalSpy sizes(page.get(), &FramePage::frameSizeRequested);

    // One answer is queued per activation, since the warning is expected on each of the two
    // activate calls.
    answerer.answerNext(QMessageBox::Ok);
    answerer.answerNext(QMessageBox::Ok);
    page->activate();
    page->activate();
    QCOMPARE(page->Restxt->text(), QStringLiteral("800 x 600"));
    // An 800-pixel-wide screen gets the warning but no frame size request at all.
    QCOMPARE(sizes.size(), 0);
    QCOMPARE(answerer.seen().size(), 2);
    for (const auto &seen : answerer.seen()) {
        QCOMPARE(seen.title, QStringLiteral("1.Quillane"));
        QCOMPARE(seen.text,
            QStringLiteral("FoldwrightPrinter only works on Screen Resolutions equal to, or "
                           "greater than, 1024x768)"));
    }
    QVERIFY(answerer.unexpected().isEmpty());

    // the window stays usable
    page->Slider1->setFocus();
    // One Key_Up from the centre takes the slider to 9, whose offset text is 10 - 9 = "1".
    QTest::keyClick(page->Slider1, Qt::Key_Up);
    QVERIFY(waitForPasses(page.get()));
    QCOMPARE(page->Text1->text(), QStringLiteral("1"));
}

QUILLANE_TEST_MAIN(TestBookletPage)
#include "tst_bookletpage.moc"
