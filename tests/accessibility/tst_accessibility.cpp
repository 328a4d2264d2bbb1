/*
 * Tests what a screen reader gets from the application's windows, querying QAccessible interfaces
 * for names, label relations, roles, states and values. init starts a fresh Application with a
 * message box answerer in place and cleanup tears both down in reverse order, so every data row
 * begins at the login window. openWindow reaches each window through the clicks and menu actions a
 * user would make, logging in first for all but the login and change-password windows. The test
 * functions find controls by object name and compare the spoken text exactly.
 */
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "cardsafe/frmmainFileEncript.h"
#include "common/MultiLineField.h"
#include "printing/PrinterSelection.h"
#include "shell/CommonDialog.h"
#include "shell/frmChangePass.h"
#include "shell/frmLogin.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"
#include "tools/Calculator.h"
#include "tools/CalculatorForm.h"
#include "tools/DeskTools.h"
#include "tools/frmCalendar.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace quillane;

// What a screen reader gets from every window, read through Qt's
// accessibility interfaces, the same ones the AT-SPI bridge serves.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void fieldsAndControlsSayWhatTheyAre_data();
    void fieldsAndControlsSayWhatTheyAre();
    void calendarListsAreLabelled_data();
    void calendarListsAreLabelled();
    void passwordFieldsAreProtectedText_data();
    void passwordFieldsAreProtectedText();
    void calculatorKeysSayWhatTheyInsert_data();
    void calculatorKeysSayWhatTheyInsert();
    void calibrationSliderSpeaksTheOffset_data();
    void calibrationSliderSpeaksTheOffset();

private:
    QWidget *openWindow(const QString &name);
    void logIn();

    // Recreated for every data row by init, so no row sees windows opened by another.
    std::unique_ptr<Application> m_app;
    // The offscreen screen is small: the booklet window says so in a box.
    std::unique_ptr<test::MessageBoxAnswerer> m_boxes;
};

namespace {

// The widget's accessible Name text, or an empty string when Qt gives no interface for it.
QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Walks from the widget up through its parents, prepending each object name, or the class name
// where an object has none; the calendar's year-up arrow ends in "Picture2/YearUp".
QString pathOf(const QWidget *widget)
{
    QStringList names;
    for (const QObject *o = widget; o; o = o->parent())
        names.prepend(
            o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return names.join(u'/');
}

// Searches top-level widgets only; null when none has the name.
QWidget *topLevelNamed(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Each name must be both an openWindow case and the opened widget's objectName, as
// everyFocusableControlHasAName checks.
const QStringList kWindows
    = { "frmLogin", "frmChangePass", "frmCheck2", "frmCheck", "frmCheck5", "frmCheckCover", "frmCheck4",
          "frmmainFileEncript", "PrinterSelection3", "PrinterSelection4", "CalculatorForm", "frmCalendar" };

} // namespace

void TestAccessibility::init()
{
    // Made before the application starts and reset only after it in cleanup, so a box shown by any
    // window finds it in place.
    m_boxes = std::make_unique<test::MessageBoxAnswerer>();
    m_app = std::make_unique<Application>();
    QVERIFY(m_app->start());
    // Lets events queued during start run before the row acts on the windows.
    QTest::qWait(0);
}

void TestAccessibility::cleanup()
{
    m_app.reset();
    // Processes events left by the application's teardown while the answerer still exists.
    QTest::qWait(0);
    m_boxes.reset();
}

void TestAccessibility::logIn()
{
    // Queued before the click, since the Open dialog comes up while the click is handled.
    CommonDialog::cancelNext(); // the Open that follows the login
    // The password field is left as it is, so this logs in with whatever it holds at start.
    QTest::mouseClick(m_app->login()->cmdOK, Qt::LeftButton);
    QTest::qWait(0);
    QVERIFY(m_app->pages() && m_app->pages()->registerPage());
}

// Opens a window the way a user does, through the buttons and menus that lead to it.
QWidget *TestAccessibility::openWindow(const QString &name)
{
    // The login and change-password windows need no login; every other name logs in first.
    if (name == "frmLogin")
        return m_app->login();
    if (name == "frmChangePass") {
        QTest::mouseClick(m_app->login()->cmdChangePass, Qt::LeftButton);
        return m_app->changePassword();
    }
    logIn();
    PageNavigator *pages = m_app->pages();
    frmCheck2 *page = pages->registerPage();
    if (name == "frmCheck2")
        return page;
    if (name == "PrinterSelection3")
        return pages->printerSelection3();
    if (name == "PrinterSelection4")
        return pages->printerSelection4();
    if (name == "CalculatorForm") {
        QTest::mouseClick(page->Command12, Qt::LeftButton);
        return pages->deskTools()->calculator();
    }
    if (name == "frmCalendar") {
        QTest::mouseClick(page->Command105, Qt::LeftButton);
        return pages->deskTools()->calendar();
    }
    // The card page opens from the register page and the decryption window from the card page;
    // that window is then found among top-level widgets by name.
    if (name == "frmCheck4" || name == "frmmainFileEncript") {
        QTest::mouseClick(page->Command9, Qt::LeftButton);
        if (name == "frmCheck4")
            return pages->cardPage();
        QTest::mouseClick(pages->cardPage()->ComDecrypt, Qt::LeftButton);
        return topLevelNamed(name);
    }
    // The remaining names all go through the shaded booklet; any name not matched above,
    // frmCheckCover among kWindows, ends at the cover page.
    QTest::mouseClick(page->Comcheck, Qt::LeftButton);
    frmCheck *shaded = pages->shadedBooklet();
    if (name == "frmCheck")
        return shaded;
    if (name == "frmCheck5") {
        shaded->mnuShading->trigger(); // "No Shading"
        return pages->unshadedBooklet();
    }
    shaded->mnucover->trigger();
    return pages->coverPage();
}

void TestAccessibility::everyFocusableControlHasAName_data()
{
    // One row per window, named after it.
    QTest::addColumn<QString>("window");
    for (const QString &window : kWindows)
        QTest::newRow(qPrintable(window)) << window;
}

void TestAccessibility::everyFocusableControlHasAName()
{
    QFETCH(QString, window);
    QWidget *w = openWindow(window);
    // A null window or one with another object name means the opening path went wrong, and the
    // checks below would test the wrong controls.
    QVERIFY2(w, qPrintable(window));
    QCOMPARE(w->objectName(), window);

    QList<QWidget *> controls = w->findChildren<QWidget *>();
    // The window itself counts as a control and is checked too.
    controls.prepend(w);
    int focusable = 0;
    for (QWidget *control : controls) {
        // Controls that never take focus, such as the calendar's arrows, are not checked here.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        ++focusable;
        QVERIFY2(!spokenName(control).trimmed().isEmpty(), qPrintable(pathOf(control) + " has no name"));
    }
    // Keeps the test from passing with nothing checked.
    QVERIFY(focusable > 0);
}

void TestAccessibility::fieldsAndControlsSayWhatTheyAre_data()
{
    // Each row names a window, a control in it found by object name, and the exact Name it must
    // speak.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    // register page: the irregular rows come from the field map
    QTest::newRow("register starting balance") << "frmCheck2"
                                               << "Text1"
                                               << "Starting balance";
    QTest::newRow("register row 1 check no.") << "frmCheck2"
                                              << "Text2"
                                              << "Row 1 Check number";
    QTest::newRow("register row 5 balance") << "frmCheck2"
                                            << "Text26"
                                            << "Row 5 Balance";
    QTest::newRow("register row 12 payment") << "frmCheck2"
                                             << "Text82"
                                             << "Row 12 Payment";
    QTest::newRow("register row 29 description") << "frmCheck2"
                                                 << "Text201"
                                                 << "Row 29 Description";
    QTest::newRow("register row 31 balance") << "frmCheck2"
                                             << "Text219"
                                             << "Row 31 Balance";
    QTest::newRow("register sign title") << "frmCheck2"
                                         << "Text200"
                                         << "Sign column title";
    QTest::newRow("register check no. title") << "frmCheck2"
                                              << "Text225"
                                              << "Check number column title";
    QTest::newRow("register button keeps its text") << "frmCheck2"
                                                    << "Comcheck"
                                                    << "Blank Foldwright Printer";
    QTest::newRow("register save button, no &") << "frmCheck2"
                                                << "Command10"
                                                << "Save this page when Full";
    QTest::newRow("register print flag") << "frmCheck2"
                                         << "Command113"
                                         << "Print request";
    // card page
    QTest::newRow("card row 1 card name") << "frmCheck4"
                                          << "Text1"
                                          << "Card row 1 Card name";
    QTest::newRow("card row 3 account") << "frmCheck4"
                                        << "Text12"
                                        << "Card row 3 Account number";
    QTest::newRow("card row 31 expiry") << "frmCheck4"
                                        << "Text155"
                                        << "Card row 31 Expiration date";
    QTest::newRow("card phone title") << "frmCheck4"
                                      << "Text159"
                                      << "Phone number column title";
    // Names are compared exactly, so the double space in "Decrypt  File" must be spoken as it is.
    QTest::newRow("card button keeps its text") << "frmCheck4"
                                                << "ComDe"
                                                << "Decrypt  File";
    // booklet windows and cover
    QTest::newRow("booklet offset") << "frmCheck"
                                    << "Text1"
                                    << "Calibration offset";
    QTest::newRow("booklet slider") << "frmCheck"
                                    << "Slider1"
                                    << "Calibration slider";
    QTest::newRow("unshaded offset") << "frmCheck5"
                                     << "Text1"
                                     << "Calibration offset";
    QTest::newRow("cover instructions") << "frmCheckCover"
                                        << "Text1"
                                        << "Instructions";
    QTest::newRow("cover top marker") << "frmCheckCover"
                                      << "Text3"
                                      << "Top marker";
    // floating windows
    QTest::newRow("login label keeps its text") << "frmLogin"
                                                << "lblLabels(1)"
                                                << "Password:";
    QTest::newRow("encryption file name") << "frmmainFileEncript"
                                          << "txtFileName"
                                          << "File name";
    QTest::newRow("printer list") << "PrinterSelection3"
                                  << "PrinterList"
                                  << "Select Printer";
    QTest::newRow("printer copies") << "PrinterSelection4"
                                    << "NoCopies"
                                    << "Number of Copies";
    QTest::newRow("calculator expression") << "CalculatorForm"
                                           << "Text1"
                                           << "Expression";
    QTest::newRow("calculator enter") << "CalculatorForm"
                                      << "Command1"
                                      << "Enter";
    QTest::newRow("calendar next year") << "frmCalendar"
                                        << "YearUp"
                                        << "Next year";
}

void TestAccessibility::fieldsAndControlsSayWhatTheyAre()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget *w = openWindow(window);
    QVERIFY(w);
    // findChild searches all descendants and returns the first widget with that object name.
    auto *c = w->findChild<QWidget *>(control);
    QVERIFY2(c, qPrintable(control));
    QCOMPARE(spokenName(c), name);
}

void TestAccessibility::calendarListsAreLabelled_data()
{
    // Each row pairs a list's object name with the one label expected for it.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("label");
    QTest::newRow("month") << "MonthList"
                           << "Month";
    QTest::newRow("year") << "YearList"
                          << "Year";
}

// A drop-down list's name is its current entry; its label comes as a relation.
void TestAccessibility::calendarListsAreLabelled()
{
    QFETCH(QString, list);
    QFETCH(QString, label);
    QWidget *calendar = openWindow("frmCalendar");
    QVERIFY(calendar);
    // Labels come as Label relations, each a pair whose first member is the labelling interface;
    // setBuddy in frmCalendar makes them.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(calendar->findChild<QWidget *>(list));
    QVERIFY(iface);
    QStringList labels;
    for (const auto &relation : iface->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    // Exactly one label per list, spoken by its name.
    QCOMPARE(labels, QStringList { label });
}

void TestAccessibility::passwordFieldsAreProtectedText_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("login") << "frmLogin"
                           << "txtPassword"
                           << "Password";
    QTest::newRow("current") << "frmChangePass"
                             << "txtCurrent"
                             << "Current password";
    QTest::newRow("new") << "frmChangePass"
                         << "txtChange"
                         << "New password";
    QTest::newRow("new again") << "frmChangePass"
                               << "txtChange2"
                               << "New password again";
    QTest::newRow("encryption") << "frmmainFileEncript"
                                << "txtPassword"
                                << "Password";
}

void TestAccessibility::passwordFieldsAreProtectedText()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget *w = openWindow(window);
    QVERIFY(w);
    auto *field = w->findChild<QLineEdit *>(control);
    QVERIFY(field);
    // The window is activated and the field focused so the key clicks land in it; the text check
    // that follows proves the typing worked, so the absence checks below are not met by an empty
    // field.
    w->activateWindow();
    field->setFocus();
    QTest::keyClicks(field, "secret");
    QCOMPARE(field->text(), QStringLiteral("secret"));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // A password line edit still reports the editable text role; the passwordEdit state is what
    // marks it as protected.
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().passwordEdit);
    // The typed text never reaches the reader, only its mask.
    QVERIFY(!iface->text(QAccessible::Value).contains(QStringLiteral("secret")));
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    // Both the Value text and the whole text interface range, from 0 to the character count, are
    // searched.
    QVERIFY(!text->text(0, text->characterCount()).contains(QStringLiteral("secret")));
}

void TestAccessibility::calculatorKeysSayWhatTheyInsert_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inserted");
    // Rows give the key's object name, its spoken name and the text it adds to the expression.
    QTest::newRow("7") << "Num(7)"
                       << "Insert 7"
                       << "7";
    QTest::newRow(".") << "NumPeriod"
                       << "Insert decimal point"
                       << ".";
    QTest::newRow("+") << "Operator(0)"
                       << "Insert plus"
                       << "+";
    QTest::newRow("x") << "Operator(3)"
                       << "Insert times"
                       << "*";
    QTest::newRow("backslash") << "Operator(6)"
                               << "Insert integer divided by"
                               << "\\";
    QTest::newRow("%") << "Operator(7)"
                       << "Insert mod"
                       << " mod ";
    QTest::newRow("^") << "Operator(8)"
                       << "Insert to the power of"
                       << "^";
    QTest::newRow("X") << "Operator(9)"
                       << "Insert the variable X"
                       << "X";
}

void TestAccessibility::calculatorKeysSayWhatTheyInsert()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, inserted);
    // For this name openWindow returns the calculator form, which the cast relies on.
    auto *calculator = static_cast<CalculatorForm *>(openWindow("CalculatorForm"));
    QVERIFY(calculator);
    auto *button = calculator->findChild<QPushButton *>(key);
    QVERIFY(button);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The description quotes exactly what the key inserts, spaces included: the mod row expects "
    // mod " inside the quotes.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Inserts \"%1\"").arg(inserted));

    QTest::mouseClick(button, Qt::LeftButton);
    // After one click, Text1 must hold just this key's insertion.
    QCOMPARE(calculator->Text1->toPlainText(), inserted);
}

void TestAccessibility::calibrationSliderSpeaksTheOffset_data()
{
    QTest::addColumn<QString>("window");
    // Keys are stored as int and cast back to Qt::Key when pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("offset");
    // The rows imply the offset starts at 0, moves 1 per arrow key and 5 per Page key, and stops
    // at 10 and -10: twelve Up presses give 10, three Page Down presses give -10, not -15.
    QTest::newRow("shaded, Down three times") << "frmCheck" << int(Qt::Key_Down) << 3 << -3;
    QTest::newRow("shaded, Up past the top") << "frmCheck" << int(Qt::Key_Up) << 12 << 10;
    QTest::newRow("unshaded, Page Down") << "frmCheck5" << int(Qt::Key_PageDown) << 1 << -5;
    QTest::newRow("unshaded, Page Down past the bottom") << "frmCheck5" << int(Qt::Key_PageDown) << 3 << -10;
}

// The offset the page shows (10 at the top to -10 at the bottom), not the
// slider's position (0 to 20); a value set by the screen reader moves the
// slider as the user would.
void TestAccessibility::calibrationSliderSpeaksTheOffset()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, offset);
    QWidget *page = openWindow(window);
    QVERIFY(page);
    auto *slider = page->findChild<QSlider *>("Slider1");
    auto *offsetField = page->findChild<QLineEdit *>("Text1");
    QVERIFY(slider && offsetField);
    // Focus is set directly, and keyClick sends each key to the slider itself.
    slider->setFocus();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(slider, Qt::Key(key));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(slider);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Slider);
    QAccessibleValueInterface *value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), offset);
    // The bounds are offsets too, so a reader hears the same scale the page's offset field shows.
    QCOMPARE(value->minimumValue().toInt(), -10);
    QCOMPARE(value->maximumValue().toInt(), 10);
    QCOMPARE(iface->text(QAccessible::Value), QString::number(offset));
    // QTRY_COMPARE retries for a while, so the field may update after the key handling returns.
    QTRY_COMPARE(offsetField->text(), QString::number(offset));

    // Picks a value different from the current offset, 7 when it is 2 and 2 otherwise, so the set
    // has to move the slider to pass.
    const int chosen = offset == 2 ? 7 : 2;
    value->setCurrentValue(chosen);
    QCOMPARE(value->currentValue().toInt(), chosen);
    // The field follows a value set through accessibility just as it follows the keys.
    QTRY_COMPARE(offsetField->text(), QString::number(chosen));
}

QUILLANE_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
