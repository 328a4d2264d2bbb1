#include "app/LoggedInApplication.h"
#include "PrintSandbox.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "shell/MDIForm1.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

const QList<OffscreenScreen> kScreens = {
    { QStringLiteral("desktop"), QRect(0, 0, 1920, 1200) },
    { QStringLiteral("laptop"), QRect(1920, 0, 1366, 768) },
};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// The words of the sheet with their places, but those inside `skipPoints`.
QStringList wordLines(const QString &pdf, const QRectF &skipPoints)
{
    QStringList lines;
    for (const PdfWord &word : PrintSandbox::words(pdf)) {
        if (skipPoints.contains(word.box.center()))
            continue;
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(word.page)
                     .arg(word.box.x(), 0, 'f', 1)
                     .arg(word.box.y(), 0, 'f', 1)
                     .arg(word.box.width(), 0, 'f', 1)
                     .arg(word.box.height(), 0, 'f', 1)
                     .arg(word.text);
    }
    return lines;
}

// The sheet at 100 dpi, blank over `skipPoints`.
QImage sheetPicture(const QString &pdf, const QRectF &skipPoints)
{
    QImage picture = PrintSandbox::renderRegion(pdf, 100, QRect(0, 0, 850, 1100)); // Letter
    const qreal scale = 100.0 / 72;
    QPainter painter(&picture);
    painter.fillRect(QRectF(skipPoints.topLeft() * scale, skipPoints.size() * scale), Qt::white);
    return picture;
}

} // namespace

// A booklet printed from a screen too small for its frame is the same sheet
// as one printed where the frame fits: the whole page, not the part in view.
class TestBookletPrintScreens : public QObject {
    Q_OBJECT
private slots:
    void init() { QUILLANE_REQUIRE_PRINT_SANDBOX(); }
    void smallScreenPrintsTheWholePage();

private:
    // Prints the shaded booklet window from the frame on that screen; tells
    // whether the page scrolled there.
    QString printFrom(Application &app, const QString &screenName, bool &scrolled);
};

QString TestBookletPrintScreens::printFrom(Application &app, const QString &screenName, bool &scrolled)
{
    MDIForm1 *frame = app.frame();
    PageNavigator *pages = app.pages();
    QScreen *screen = screenNamed(screenName);
    if (!screen)
        return {};
    frame->move(screen->geometry().topLeft() + QPoint(10, 40));
    if (!QTest::qWaitFor([&] { return frame->screen() == screen; }))
        return {};
    QTest::mouseClick(pages->registerPage()->Comcheck, Qt::LeftButton);
    frmCheck *page = pages->shadedBooklet();
    if (!page || !QTest::qWaitFor([page] { return !page->Timer1->isActive(); }))
        return {};
    // what is in view is the lower part of the page
    QScrollBar *bar = frame->clientArea()->verticalScrollBar();
    scrolled = bar->isVisible();
    bar->setValue(bar->maximum());

    const QString title = PrintSandbox::uniqueTitle(QStringLiteral("booklet_") + screenName);
    PrintClient::of(page)->setJobTitle(title);
    page->Text1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); // File > Print
    PrinterSelection *dialog = pages->printerSelection4();
    if (!dialog->isVisible())
        return {};
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    const QStringList pdfs = PrintSandbox::waitForPdfs(PrintSandbox::kDefaultQueue, title, 1);
    page->mnuBack->trigger();
    return pdfs.value(0);
}

void TestBookletPrintScreens::smallScreenPrintsTheWholePage()
{
    auto app = startLoggedIn();
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app->frame()));

    bool scrolled = true;
    const QString large = printFrom(*app, QStringLiteral("desktop"), scrolled);
    QVERIFY(!large.isEmpty());
    QVERIFY(!scrolled);
    const QString small = printFrom(*app, QStringLiteral("laptop"), scrolled);
    QVERIFY(!small.isEmpty());
    QVERIFY(scrolled);

    // Only the screen's resolution, which the window shows in light grey
    // and prints as it shows, may differ between the two sheets.
    const QWidget *resolution = app->pages()->shadedBooklet()->Restxt;
    const QRectF skip = QRectF(resolution->geometry()).adjusted(-4, -4, 4, 4);
    const QRectF skipPoints(skip.topLeft() * 0.75, skip.size() * 0.75); // 96 dpi to points
    const QStringList expected = wordLines(large, skipPoints);
    QVERIFY(expected.size() > 20); // the grid's titles and the slider's scale
    QCOMPARE(wordLines(small, skipPoints), expected);
    QCOMPARE(sheetPicture(small, skipPoints), sheetPicture(large, skipPoints));
}

QUILLANE_TEST_MAIN_PREPARED(TestBookletPrintScreens, quillane::test::useOffscreenScreens(kScreens))
#include "tst_bookletprint_screens.moc"
