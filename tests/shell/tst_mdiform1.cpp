#include "shell/FramePage.h"
#include "shell/MDIForm1.h"
#include "support/TestEnvironment.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace quillane;

namespace {

// Counts the activations the frame reports to it.
class CountingPage : public FramePage {
public:
    explicit CountingPage(int &activations)
        : m_activations(activations)
    {
        resize(200, 100);
    }
    void activate() override { ++m_activations; }

private:
    int &m_activations;
};

} // namespace

class TestMDIForm1 : public QObject {
    Q_OBJECT
private slots:
    void showingAPageActivatesIt();
    void closingTheFrameActivatesNoPage();
};

void TestMDIForm1::showingAPageActivatesIt()
{
    int activations = 0;
    MDIForm1 frame;
    frame.show();
    auto *page = new CountingPage(activations);
    frame.showPage(page);
    QCOMPARE(frame.activePage(), page);
    QCOMPARE(activations, 1);
}

void TestMDIForm1::closingTheFrameActivatesNoPage()
{
    // Destroying the frame hides the active page's sub-window, and the area
    // would hand the activation on to the page beneath it.
    int activations = 0;
    auto *frame = new MDIForm1;
    frame->show();
    auto *lower = new CountingPage(activations);
    auto *upper = new CountingPage(activations);
    frame->showPage(lower);
    frame->showPage(upper);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 3); // the strip and both pages
    QPointer<CountingPage> lowerAlive(lower);

    activations = 0;
    delete frame;
    QCOMPARE(activations, 0);
    QVERIFY(lowerAlive.isNull());
}

QUILLANE_TEST_MAIN(TestMDIForm1)
#include "tst_mdiform1.moc"
