#include "LoggedInApplication.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "shell/CommonDialog.h"
#include "shell/FramePage.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>
#include <QtTest>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

namespace {

// On an X11 desktop Qt gives text fields the Emacs keys, Ctrl+E "end of line"
// among them, and the field claims those keys before any shortcut. The
// offscreen platform of the tests uses the Windows keys, so the test field
// gets that claim here, the way the X11 key scheme makes it.
class X11FieldKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_E || key->key() == Qt::Key_P)) {
            key->accept();
            return true;
        }
        return false;
    }
};

} // namespace

// The menu shortcuts, pressed the way the user presses them: on whatever
// control has the focus, text fields included.
class TestMenuShortcuts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shortcutsWorkWhereTheFocusStands_data();
    void shortcutsWorkWhereTheFocusStands();
    void fieldKeepsItsOwnEditingKeys();

private:
    FramePage *openPage(const QString &name);
    QWidget *focusControl(FramePage *page, const QString &control);

    std::unique_ptr<Application> m_app;
    PageNavigator *m_pages = nullptr;
};

void TestMenuShortcuts::initTestCase()
{
    // No printer: File > Print then answers with its "no printer" box, which
    // proves the command ran without needing a print queue.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

void TestMenuShortcuts::init()
{
    m_app = quillane::test::startLoggedIn();
    QVERIFY(m_app);
    m_pages = m_app->pages();
}

void TestMenuShortcuts::cleanup()
{
    m_app.reset();
}

FramePage *TestMenuShortcuts::openPage(const QString &name)
{
    frmCheck2 *page = m_pages->registerPage();
    if (name == "register")
        return page;
    if (name == "card") {
        QTest::mouseClick(page->Command9, Qt::LeftButton);
        return m_pages->cardPage();
    }
    QTest::mouseClick(page->Comcheck, Qt::LeftButton);
    if (name == "shaded")
        return m_pages->shadedBooklet();
    if (name == "unshaded") {
        m_pages->shadedBooklet()->mnuShading->trigger();
        return m_pages->unshadedBooklet();
    }
    m_pages->shadedBooklet()->mnucover->trigger();
    return m_pages->coverPage();
}

// Puts the focus on the named control of the page, or on the calculator's
// expression field, and returns it.
QWidget *TestMenuShortcuts::focusControl(FramePage *page, const QString &control)
{
    QWidget *window = m_app->frame();
    QWidget *target = nullptr;
    if (control == "calculator") {
        QTest::mouseClick(m_pages->registerPage()->Command12, Qt::LeftButton);
        window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "CalculatorForm" && w->isVisible())
                window = w;
        if (!window)
            return nullptr;
        target = window->findChild<QWidget *>("Text1");
    } else {
        target = page->findChild<QWidget *>(control);
    }
    if (!target)
        return nullptr;
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    target->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == target ? target : nullptr;
}

void TestMenuShortcuts::shortcutsWorkWhereTheFocusStands_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("flagName"); // the page's print request flag

    const struct {
        const char *page;
        const char *control;
        const char *flag;
    } rows[] = {
        { "register", "Text2", "Command113" }, // a check number cell
        { "register", "Text1", "Command113" }, // the starting balance
        { "register", "Text225", "Command113" }, // a multi-line header
        { "register", "calculator", "Command113" },
        { "card", "Text1", "Command113" },
        { "card", "Text158", "Command113" },
        { "shaded", "Text1", "Command1" }, // the offset text
        { "shaded", "Slider1", "Command1" },
        { "unshaded", "Text1", "Command1" },
        { "unshaded", "Slider1", "Command1" },
        { "cover", "Text2", "Command1" },
    };
    for (const auto &row : rows) {
        QTest::addRow("%s %s", row.page, row.control) << row.page << row.control << row.flag;
    }
}

void TestMenuShortcuts::shortcutsWorkWhereTheFocusStands()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, flagName);
    MessageBoxAnswerer boxes;
    FramePage *shown = openPage(page);
    QVERIFY(shown);
    QWidget *target = focusControl(shown, control);
    QVERIFY2(target, "the control could not take the focus");
    X11FieldKeys x11Keys;
    target->installEventFilter(&x11Keys);

    // File > Print (Ctrl+P): with no printer installed it says so (a booklet
    // window may say something first).
    boxes.answerNext(QMessageBox::Ok);
    boxes.answerNext(QMessageBox::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    const auto saidNoPrinter = [&] {
        for (const MessageBoxAnswerer::Seen &box : boxes.seen())
            if (box.title == QStringLiteral("No Printer Available!"))
                return true;
        return false;
    };
    QTRY_VERIFY(saidNoPrinter());
    QVERIFY(shown->findChild<QPushButton *>(flagName)->isEnabled()); // the request ended

    // File > Exit (Ctrl+E).
    QVERIFY(focusControl(shown, control));
    QSignalSpy ended(m_app.get(), &Application::ended);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(ended.count(), 1);
}

void TestMenuShortcuts::fieldKeepsItsOwnEditingKeys()
{
    // Keys that are no menu shortcut still edit the field.
    frmCheck2 *page = m_pages->registerPage();
    QWidget *field = focusControl(page, "Text4");
    QVERIFY(field);
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); // select all
    QTest::keyClicks(field, "Z");
    QCOMPARE(qobject_cast<QLineEdit *>(field)->text(), QStringLiteral("Z"));
}

QUILLANE_TEST_MAIN(TestMenuShortcuts)
#include "tst_menushortcuts.moc"
