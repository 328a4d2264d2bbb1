// File > Reconcile… of the register page and of the history, pressed the
// way the user presses it, over the folder each shows.
#include "LoggedInApplication.h"
#include "fieldfile/RegisterGrid.h"
#include "pages/TestPages.h"
#include "reconcile/ReconcileWindow.h"
#include "shell/MDIForm1.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

using Column = RegisterGrid::Column;

// Alt+F, then the letter of Reconcile, on whatever control has the focus.
bool chooseFileReconcile(QWidget *window)
{
    // Key clicks go to the focus widget of the active window, so the window is activated and
    // awaited first; if it never becomes active the helper returns false and the caller's QVERIFY
    // fails instead of typing into another window.
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // Falls back to the window itself when no widget has the focus, since keyClick needs a target.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F, Qt::AltModifier);
    // Alt+F opens the File menu as a popup; waiting up to 2000 ms for an active popup proves the
    // menu came up before the R is sent to it.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
        return false;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    return true;
}

} // namespace

class TestReconcileOpening : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fromTheRegisterPage();
    void fromTheHistory();

private:
    std::unique_ptr<Application> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_other;
};

// Both folders get the same one-row page, so the folder a reconcile window reports shows which one
// it was opened over; only m_dir also gets a statement.
void TestReconcileOpening::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_other = std::make_unique<QTemporaryDir>();
    const QStringList march = pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                                                                 QStringLiteral("10"), {}, {}}});
    savePage(m_dir->filePath(QStringLiteral("March.cbk")), march);
    savePage(m_other->filePath(QStringLiteral("Other.cbk")), march);
    QFile qif(m_dir->filePath(QStringLiteral("March.qif")));
    QVERIFY(qif.open(QIODevice::WriteOnly));
    // Two bookings: Grocer, 10.00 on 3/2/26, which matches the page's row, and Fee, 2.50 on
    // 3/30/26, which has no row on the page.
    qif.write("!Type:Bank\nD3/2/26\nT-10.00\nPGrocer\n^\nD3/30/26\nT-2.50\nPFee\n^\n");
    qif.close();
    m_app = startLoggedIn();
    QVERIFY(m_app);
    // The answer is queued before runOpenCommand so that the Open dialog it raises takes
    // March.cbk, which makes m_dir the register page's folder.
    CommonDialog::answerNextWith(m_dir->filePath(QStringLiteral("March.cbk")));
    m_app->pages()->registerPage()->runOpenCommand();
}

void TestReconcileOpening::cleanup()
{
    m_app.reset();
    m_dir.reset();
    m_other.reset();
}

void TestReconcileOpening::fromTheRegisterPage()
{
    frmCheck2 *page = m_app->pages()->registerPage();
    QWidget *field = page->field(RegisterGrid::field(1, Column::Description));
    // Clicking a field of row 1 puts the focus inside the page, so Alt+F reaches the frame through
    // the page's own focus widget.
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(chooseFileReconcile(m_app->frame()));
    QTRY_VERIFY(m_app->pages()->reconcileWindow() && m_app->pages()->reconcileWindow()->isVisible());
    ReconcileWindow *window = m_app->pages()->reconcileWindow();
    // Opened from the register page, the window works on the folder of the file the page has open.
    QCOMPARE(window->folder(), m_dir->path());

    // A booking added there lands on this page, as row 2.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The spy is made before the button is pressed so that the statementShown emission cannot be
    // missed.
    QSignalSpy shown(window, &ReconcileWindow::statementShown);
    CommonDialog::answerNextWith(m_dir->filePath(QStringLiteral("March.qif")));
    window->reconcileChoose->setFocus();
    QVERIFY(window->reconcileChoose->hasFocus());
    // Space on the focused button presses it, the keyboard way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    // Of the two bookings only Fee has no match on the page, so the bank-only list holds one item.
    QCOMPARE(window->reconcileBankOnly->topLevelItemCount(), 1);
    window->reconcileAdd->setFocus();
    QVERIFY(window->reconcileAdd->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(page->fieldText(2, Column::Description), QStringLiteral("Fee"));
    QCOMPARE(page->fieldText(2, Column::Payment), QStringLiteral("2.50"));
    // 100 opening, minus Grocer's 10, gives 90; minus Fee's 2.50 gives 87.5, written with no
    // trailing zero.
    QCOMPARE(page->fieldText(2, Column::Balance), QStringLiteral("87.5")); // the page writes balances its own way
    QVERIFY(page->holdsUnsavedWork()); // the recovery copy keeps it
}

void TestReconcileOpening::fromTheHistory()
{
    frmCheck2 *page = m_app->pages()->registerPage();
    QWidget *field = page->field(RegisterGrid::field(1, Column::Description));
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+H typed in a page field must bring up the history window checked below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow *history = m_app->pages()->historyWindow();
    QVERIFY(history);
    // The history must finish loading before it is switched to another folder.
    QTRY_VERIFY(!history->isLoading());
    history->openFolder(m_other->path()); // the user chose another folder there
    QTRY_VERIFY(!history->isLoading());
    // The focus is put in the history's search field so that Alt+F goes through a control of the
    // history and not of the page.
    history->historySearch->setFocus();
    QVERIFY(chooseFileReconcile(history));
    QTRY_VERIFY(m_app->pages()->reconcileWindow() && m_app->pages()->reconcileWindow()->isVisible());
    // The window follows the history's current folder, m_other, not the register page's m_dir.
    QCOMPARE(m_app->pages()->reconcileWindow()->folder(), m_other->path());
}

QUILLANE_TEST_MAIN(TestReconcileOpening)
#include "tst_reconcileopening.moc"
