#include "LoggedInApplication.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "common/Twips.h"
#include "shell/MDIForm1.h"
#include "support/TestEnvironment.h"
#include "tools/DeskTools.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

using namespace quillane;

namespace {

// Screens side by side: a desktop monitor where every size fits, the usual
// budget laptop, a 1920 x 1080 laptop at 150 % scaling, and a 1024 x 600
// netbook less its panel, on which even the register page scrolls.
const QList<test::OffscreenScreen> kScreens = {
    { QStringLiteral("desktop"), QRect(0, 0, 1920, 1200) },
    { QStringLiteral("laptop"), QRect(1920, 0, 1366, 768) },
    { QStringLiteral("scaled"), QRect(3286, 0, 1280, 720) },
    { QStringLiteral("netbook"), QRect(4566, 0, 1024, 560) },
};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

enum class Page { Register, Shaded, Unshaded, Cover, Card };

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool anyScrollBarShown(const QScrollArea *area)
{
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

// The part of the frame's pages that the user sees, in the frame's coordinates.
QRect seenPart(const MDIForm1 *frame)
{
    const QWidget *viewport = frame->clientArea()->viewport();
    return QRect(viewport->mapTo(frame, QPoint(0, 0)), viewport->size());
}

QRect inFrame(const MDIForm1 *frame, const QWidget *widget)
{
    return QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size());
}

// Whether the frame's picture shows anything dark inside `rect`.
bool showsInk(const MDIForm1 *frame, const QRect &rect)
{
    const QImage picture = const_cast<MDIForm1 *>(frame)->grab().toImage();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) < 100)
                return true;
    return false;
}

void clickMenuBarItem(MDIForm1 *frame, QAction *item)
{
    QMenuBar *bar = frame->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
}

// Turns the mouse wheel over the widget. Qt hands a wheel event from the
// window system on to the parents until one takes it; a test's own event
// goes to its receiver alone, so it is handed on here the same way.
void turnWheel(QWidget *widget, int notches)
{
    QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    for (QWidget *w = widget; w && !w->isWindow(); at += w->pos(), w = w->parentWidget()) {
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        wheel.ignore();
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

} // namespace

Q_DECLARE_METATYPE(Page)

// The frame never reaches past the available area of its screen: sizes
// that fit are kept, others are limited and the pages scroll inside.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frameLiesInsideTheScreen_data();
    void frameLiesInsideTheScreen();
    void everyPartOfTheBookletScrollsIntoView_data();
    void everyPartOfTheBookletScrollsIntoView();
    void tabKeepsTheFocusedFieldInView();
    void endOnTheSliderShowsItsLowestOffset();
    void wheelScrollsThePage();
    void movingToAnotherScreenFitsAnew();
    void floatingWindowsOpenInsideTheScreen_data();
    void floatingWindowsOpenInsideTheScreen();
    void messagesOpenInsideTheScreen();

private:
    // The frame on that screen, then the page reached through its buttons.
    QWidget *showOn(const QString &screenName, Page page);

    std::unique_ptr<Application> m_app;
    PageNavigator *m_pages = nullptr;
};

void TestScreenFit::init()
{
    m_app = quillane::test::startLoggedIn();
    QVERIFY(m_app);
    m_pages = m_app->pages();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->frame()));
}

void TestScreenFit::cleanup()
{
    m_app.reset();
}

QWidget *TestScreenFit::showOn(const QString &screenName, Page page)
{
    MDIForm1 *frame = m_app->frame();
    QScreen *screen = screenNamed(screenName);
    if (!screen)
        return nullptr;
    if (frame->screen() != screen) {
        frame->move(screen->geometry().topLeft() + QPoint(10, 40));
        if (!QTest::qWaitFor([&] { return frame->screen() == screen; }))
            return nullptr;
    }
    frmCheck2 *reg = m_pages->registerPage();
    if (page == Page::Register)
        return reg;
    if (page == Page::Card) {
        QTest::mouseClick(reg->Command9, Qt::LeftButton);
        return m_pages->cardPage();
    }
    QTest::mouseClick(reg->Comcheck, Qt::LeftButton);
    frmCheck *shaded = m_pages->shadedBooklet();
    if (page == Page::Shaded)
        return shaded;
    if (page == Page::Cover) {
        clickMenuBarItem(frame, shaded->mnucover);
        return m_pages->coverPage();
    }
    clickMenuBarItem(frame, shaded->mnuShading); // "No Shading"
    return m_pages->unshadedBooklet();
}

void TestScreenFit::frameLiesInsideTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Page>("page");
    QTest::addColumn<QSize>("asked"); // the size the page asks of the frame
    QTest::addColumn<bool>("scrolls");

    const QSize registerSize = twipsSize(13900, 10710);
    const QSize cardSize = twipsSize(14500, 10710);
    const QSize bookletOnDesktop = twipsSize(24000, 17500); // screens 1600 wide and more
    const QSize bookletOnLaptop = twipsSize(18400, 13100); // from 1280 to 1399 wide
    const std::pair<Page, const char *> booklets[] = { { Page::Shaded, "shaded booklet" },
        { Page::Unshaded, "unshaded booklet" }, { Page::Cover, "cover" } };

    // where everything fits nothing changes
    QTest::newRow("desktop, register") << "desktop" << Page::Register << registerSize << false;
    QTest::newRow("desktop, card") << "desktop" << Page::Card << cardSize << false;
    for (const auto &[page, name] : booklets)
        QTest::addRow("desktop, %s", name) << "desktop" << page << bookletOnDesktop << false;
    // on the small screens the register and card frames still fit, the
    // booklet frame is cut to the screen's height
    for (const char *screen : { "laptop", "scaled" }) {
        QTest::addRow("%s, register", screen) << screen << Page::Register << registerSize << false;
        QTest::addRow("%s, card", screen) << screen << Page::Card << cardSize << false;
        for (const auto &[page, name] : booklets)
            QTest::addRow("%s, %s", screen, name) << screen << page << bookletOnLaptop << true;
    }
}

void TestScreenFit::frameLiesInsideTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(Page, page);
    QFETCH(QSize, asked);
    QFETCH(bool, scrolls);
    QWidget *shown = showOn(screen, page);
    QVERIFY(shown && shown->isVisible());
    MDIForm1 *frame = m_app->frame();
    const QSize pageSize = shown->size();
    QTest::qWait(50);

    QCOMPARE(frame->screen()->name(), screen);
    QCOMPARE(frame->requestedSize(), asked);
    const QRect area = frame->screen()->availableGeometry();
    QVERIFY2(area.contains(frame->frameGeometry()),
        qPrintable(describe(frame->frameGeometry()) + " outside " + describe(area)));
    if (scrolls)
        QVERIFY(frame->size().height() < asked.height());
    else
        QCOMPARE(frame->size(), asked);
    QCOMPARE(anyScrollBarShown(frame->clientArea()), scrolls);

    // the page keeps its own size and place; the area scrolls over what
    // the frame would show at the size asked for and, once it scrolls, over
    // the whole page too
    QCOMPARE(shown->size(), pageSize);
    QCOMPARE(shown->parentWidget()->pos(), twipsPoint(-45, 300));
    const QRect pagePlace = shown->parentWidget()->geometry();
    const QSize content = scrolls
        ? asked.expandedTo(QSize(pagePlace.right() + 1, pagePlace.bottom() + 1 + frame->menuBar()->height()))
        : asked;
    QCOMPARE(frame->mdiArea()->width(), std::max(content.width(), frame->clientArea()->viewport()->width()));
    QCOMPARE(frame->mdiArea()->height() + frame->menuBar()->height(),
        std::max(content.height(), frame->clientArea()->viewport()->height() + frame->menuBar()->height()));
    // a horizontal bar exactly where the page is wider than what is seen
    QCOMPARE(frame->clientArea()->horizontalScrollBar()->isVisible(),
        frame->mdiArea()->width() > frame->clientArea()->viewport()->width());
}

void TestScreenFit::everyPartOfTheBookletScrollsIntoView_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Page>("page");
    for (const char *screen : { "laptop", "scaled" }) {
        QTest::addRow("%s, shaded booklet", screen) << screen << Page::Shaded;
        QTest::addRow("%s, unshaded booklet", screen) << screen << Page::Unshaded;
        QTest::addRow("%s, cover", screen) << screen << Page::Cover;
    }
}

void TestScreenFit::everyPartOfTheBookletScrollsIntoView()
{
    QFETCH(QString, screen);
    QFETCH(Page, page);
    QWidget *shown = showOn(screen, page);
    QVERIFY(shown && shown->isVisible());
    MDIForm1 *frame = m_app->frame();
    QTest::qWait(50);
    QScrollArea *area = frame->clientArea();
    const bool wider = shown->parentWidget()->geometry().right() >= area->viewport()->width();
    QCOMPARE(area->horizontalScrollBar()->isVisible(), wider);

    // Scrolled to the far right and bottom, as the user drags the bars.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QTest::qWait(20);
    const QRect seen = seenPart(frame);
    // The page, from where the area starts (it stands a little left of it,
    // as it always has), lies whole inside the scrolled area: every part of
    // it can be brought into view.
    const QRect reachable(frame->mdiArea()->mapTo(frame, QPoint(0, 0)), frame->mdiArea()->size());
    const QRect pagePlace = inFrame(frame, shown);
    const QRect pageInArea = pagePlace.intersected(QRect(reachable.topLeft(), QSize(1 << 20, 1 << 20)));
    QVERIFY2(reachable.contains(pageInArea), qPrintable(describe(pageInArea) + " past " + describe(reachable)));
    // The page's right and bottom edges are in view, and the Directions'
    // last words with them.
    QVERIFY2(seen.contains(QPoint(pagePlace.right(), seen.center().y())),
        qPrintable(describe(pagePlace) + " beyond " + describe(seen)));
    QVERIFY2(seen.bottom() >= pagePlace.bottom(),
        qPrintable(describe(pagePlace) + " beyond " + describe(seen)));
    if (auto *directions = shown->findChild<QWidget *>(QStringLiteral("Text305"))) {
        // They stand at the top right: bars to the right and to the top.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(0);
        QTest::qWait(20);
        const QRect nowSeen = seenPart(frame);
        const QRect nowPlace = inFrame(frame, directions);
        QVERIFY2(nowSeen.contains(nowPlace), qPrintable(describe(nowPlace) + " beyond " + describe(nowSeen)));
        // its right-hand part shows text: the last words are drawn, not cut away
        QVERIFY(showsInk(frame, nowPlace.adjusted(nowPlace.width() * 3 / 4, 0, 0, 0)));
    }
}

void TestScreenFit::tabKeepsTheFocusedFieldInView()
{
    QWidget *page = showOn(QStringLiteral("netbook"), Page::Register);
    QVERIFY(page);
    MDIForm1 *frame = m_app->frame();
    QTRY_VERIFY(frame->clientArea()->verticalScrollBar()->isVisible());
    QWidget *first = m_pages->registerPage()->field(1);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), first);

    // on through the rows to a field that stood below the frame's edge (in
    // the scrolled area's own coordinates, which scrolling does not move)
    QWidget *area = frame->mdiArea();
    const QRect seenAtFirst(-area->pos(), frame->clientArea()->viewport()->size());
    QWidget *wasHidden = nullptr;
    for (int stop = 0; stop < 300 && !wasHidden; ++stop) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && page->isAncestorOf(focus));
        const QRect place(focus->mapTo(area, QPoint(0, 0)), focus->size());
        if (!area->rect().contains(place))
            continue; // a control the page keeps off its visible part, at any size
        if (!seenAtFirst.contains(place))
            wasHidden = focus;
        QTRY_VERIFY2(seenPart(frame).contains(inFrame(frame, focus)),
            qPrintable(focus->objectName() + " at " + describe(inFrame(frame, focus)) + " in "
                + describe(place) + ", seen " + describe(seenPart(frame))));
    }
    QVERIFY(wasHidden);
    QVERIFY(frame->clientArea()->verticalScrollBar()->value() > 0);
}

void TestScreenFit::endOnTheSliderShowsItsLowestOffset()
{
    auto *page = qobject_cast<frmCheck *>(showOn(QStringLiteral("laptop"), Page::Shaded));
    QVERIFY(page);
    MDIForm1 *frame = m_app->frame();
    const QLabel *lowest = page->scaleLabels.last();
    QCOMPARE(lowest->text(), QStringLiteral("-10"));
    QVERIFY(!seenPart(frame).contains(inFrame(frame, lowest))); // below the frame's edge at first

    // a click on the slider's thumb gives it the focus and brings it into view
    QTest::mouseClick(page->Slider1, Qt::LeftButton, {}, page->Slider1->rect().center());
    QCOMPARE(QApplication::focusWidget(), page->Slider1);
    QCOMPARE(page->Slider1->value(), 10);
    QTRY_VERIFY(seenPart(frame).contains(inFrame(frame, lowest)));

    // the user turns the wheel back up: the scale's lower end leaves the view
    turnWheel(page->Label240, 5);
    QTRY_COMPARE(frame->clientArea()->verticalScrollBar()->value(), 0);
    QVERIFY(!seenPart(frame).contains(inFrame(frame, lowest)));
    QVERIFY(!showsInk(frame, inFrame(frame, lowest) & seenPart(frame)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(page->Slider1->value(), 20); // offset -10
    QTRY_VERIFY(seenPart(frame).contains(inFrame(frame, lowest)));
    QVERIFY(showsInk(frame, inFrame(frame, lowest)));
}

void TestScreenFit::wheelScrollsThePage()
{
    auto *page = qobject_cast<frmCheck *>(showOn(QStringLiteral("scaled"), Page::Shaded));
    QVERIFY(page);
    MDIForm1 *frame = m_app->frame();
    QScrollBar *bar = frame->clientArea()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    const QPoint before = page->Text2->mapTo(frame, QPoint(0, 0));

    turnWheel(page->Text4, -1); // towards the user: down the page
    QTRY_VERIFY(bar->value() > 0);
    QCOMPARE(page->Text2->mapTo(frame, QPoint(0, 0)), before - QPoint(0, bar->value()));
    turnWheel(page->Text4, 10);
    QTRY_COMPARE(bar->value(), 0);
}

void TestScreenFit::movingToAnotherScreenFitsAnew()
{
    QVERIFY(showOn(QStringLiteral("desktop"), Page::Shaded));
    MDIForm1 *frame = m_app->frame();
    const QSize asked = twipsSize(24000, 17500);
    QCOMPARE(frame->size(), asked);
    QTRY_VERIFY(!anyScrollBarShown(frame->clientArea()));

    QScreen *laptop = screenNamed(QStringLiteral("laptop"));
    frame->move(laptop->geometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(frame->screen(), laptop);
    QTRY_VERIFY(laptop->availableGeometry().contains(frame->frameGeometry()));
    QVERIFY(frame->width() < asked.width() && frame->height() < asked.height());
    QTRY_VERIFY(frame->clientArea()->verticalScrollBar()->isVisible());
    QVERIFY(frame->clientArea()->horizontalScrollBar()->isVisible());

    QScreen *desktop = screenNamed(QStringLiteral("desktop"));
    frame->move(desktop->geometry().topLeft() + QPoint(5, 30));
    QTRY_COMPARE(frame->screen(), desktop);
    QTRY_COMPARE(frame->size(), asked);
    QVERIFY(desktop->availableGeometry().contains(frame->frameGeometry()));
    QTRY_VERIFY(!anyScrollBarShown(frame->clientArea()));
}

void TestScreenFit::floatingWindowsOpenInsideTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : { "CalculatorForm", "frmCalendar", "PrinterSelection3", "PrinterSelection4",
             "frmmainFileEncript" })
        QTest::newRow(window) << window;
}

void TestScreenFit::floatingWindowsOpenInsideTheScreen()
{
    QFETCH(QString, window);
    const bool fromCard = window == "frmmainFileEncript";
    const bool fromBooklet = window == "PrinterSelection4";
    QWidget *page = showOn(QStringLiteral("scaled"), fromCard ? Page::Card : fromBooklet ? Page::Shaded : Page::Register);
    QVERIFY(page);
    frmCheck2 *reg = m_pages->registerPage();
    if (window == "CalculatorForm")
        QTest::mouseClick(reg->Command12, Qt::LeftButton);
    else if (window == "frmCalendar")
        QTest::mouseClick(reg->Command105, Qt::LeftButton);
    else if (fromCard)
        QTest::mouseClick(m_pages->cardPage()->ComDecrypt, Qt::LeftButton);
    else
        QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier); // File > Print

    QWidget *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            shown = w;
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QRect area = screenNamed(QStringLiteral("scaled"))->availableGeometry();
    QVERIFY2(area.contains(shown->frameGeometry()),
        qPrintable(describe(shown->frameGeometry()) + " outside " + describe(area)));
    shown->close();
}

void TestScreenFit::messagesOpenInsideTheScreen()
{
    QVERIFY(showOn(QStringLiteral("scaled"), Page::Register));
    QRect seen;
    QTimer::singleShot(0, [&seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen = box->frameGeometry();
            box->button(QMessageBox::Ok)->click();
        }
    });
    clickMenuBarItem(m_app->frame(), m_pages->registerPage()->mnuHelp); // "Huh?"
    QTRY_VERIFY(!seen.isNull());
    const QRect area = screenNamed(QStringLiteral("scaled"))->availableGeometry();
    QVERIFY2(area.contains(seen), qPrintable(describe(seen) + " outside " + describe(area)));
}

QUILLANE_TEST_MAIN_PREPARED(TestScreenFit, quillane::test::useOffscreenScreens(kScreens))
#include "tst_screenfit.moc"
