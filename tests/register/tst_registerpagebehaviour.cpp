// The register page's live rules, driven through the real widgets.
#include "pages/DateReading.h"
#include "common/Clock.h"
#include "register/RegisterFieldTints.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "support/TestEnvironment.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;

namespace {

// Drives a shown frmCheck2 page through real key presses, mouse events sent to its window, the
// clipboard and its own setters. It checks the recalculated signs and balances, dates, tints,
// tooltips, undo and focus. Fields are found by the object name "Text" followed by their number.
// What is painted is judged by counting pixels of a grabbed image: dark ink inside a 3-pixel
// inset, the highlight colour, or a tint colour. init gives each test a fresh, active page, and
// initTestCase fixes today at 5 March 2024; the tests that change today or the default locale set
// both back before checking.
QLineEdit *edit(frmCheck2 &page, int number)
{
    auto *field = page.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(number));
    Q_ASSERT(field);
    return field;
}

// Focuses the field and selects all of its text, so the typed keys replace it; an empty text
// becomes a Delete press, so it still goes through the field's own key handling.
void type(frmCheck2 &page, int number, const QString &text)
{
    QLineEdit *field = edit(page, number);
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Through the window, as a real mouse does: a double-click arrives as
// press, release, press, double-click, release.
void click(QWidget *widget)
{
    // The widget's centre is mapped into the window's coordinates, because the window handle takes
    // positions relative to the window.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
        widget->mapTo(widget->window(), widget->rect().center()));
}

void doubleClick(QWidget *widget)
{
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {},
        widget->mapTo(widget->window(), widget->rect().center()));
}

// Pixels of the field's on-screen image in a given colour.
int pixelsOf(QWidget *field, const QColor &colour)
{
    // grab paints the widget into an image; only pixels exactly equal to colour count, so
    // anti-aliased edges in nearby shades are left out.
    const QImage image = field->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Pixels of the field's on-screen image in the highlight colour.
int highlightedPixels(QWidget *field)
{
    // Taken from the Active colour group of the application palette.
    return pixelsOf(field, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

void pressUndo(QWidget *field)
{
    // Ctrl+Z, the undo shortcut of a QLineEdit.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
}

// Pixels dark enough to be text, inside the field's frame.
int inkPixels(QWidget *field)
{
    // Leaves out a 3-pixel band on every side to skip the frame; a pixel counts as ink when its
    // grey level is below 128 of 255.
    const QImage image = field->grab().toImage();
    int count = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

class TestRegisterPageBehaviour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typingRecalculatesAtOnce();
    void typingIntoAComputedFieldIsUndoneAtOnce();
    void pasteAndSetTextRecalculate();
    void signClickOnAnEmptyRow();
    void keyInRowOnesSign();
    void doubleClickOnRowOnesSign();
    void dateClickEntersToday();
    void dateDoubleClick_data();
    void dateDoubleClick();
    void carryAndLabelClick();
    void idlePageRunsNoTimer();
    void amountBeyondRangeLeavesNoStaleBalance();
    void thousandsSeparatorsAreTyped();
    void markedAmountsAreTinted_data();
    void markedAmountsAreTinted();
    void dateClickIsUndoable();
    void dateDoubleClickIsUndoable();
    void selectionShowsOnlyInTheFocusedField();
    void dateDoubleClickLeavesNoHighlightBehind();
    void todayShowsWholeInTheDateField_data();
    void todayShowsWholeInTheDateField();
    void clickedDateReadsBackAsTheSameDay_data();
    void clickedDateReadsBackAsTheSameDay();

private:
    std::unique_ptr<frmCheck2> m_page;
};

void TestRegisterPageBehaviour::initTestCase()
{
    // Fixes today at 5 March 2024 for the whole run; the date tests expect "3/5/24" from it.
    setTodayForTesting(QDate(2024, 3, 5));
}

void TestRegisterPageBehaviour::init()
{
    m_page = std::make_unique<frmCheck2>();
    m_page->show();
    // qWaitForWindowActive fails the test if the page does not become active, since the focus and
    // selection checks depend on it.
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
}

void TestRegisterPageBehaviour::cleanup()
{
    m_page.reset();
}

void TestRegisterPageBehaviour::typingRecalculatesAtOnce()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    type(page, 5, "25.5");
    // Start 100 with a payment of 25.5 in row 1 gives the sign "-" and a balance of 100 - 25.5 =
    // 74.5.
    QCOMPARE(page.fieldText(9), QString("-"));
    QCOMPARE(page.fieldText(10), QString("74.5"));
    // A deposit of 10 in row 2 gives the sign "+" and a balance of 74.5 + 10 = 84.5.
    type(page, 17, "10");
    QCOMPARE(page.fieldText(19), QString("+"));
    QCOMPARE(page.fieldText(20), QString("84.5"));

    // Rows 3 to 30 empty: row 31 continues from row 2's balance, until a
    // balance typed into row 30 restarts the chain.
    type(page, 217, "1");
    // A deposit of 1 in row 31 continues from 84.5, which gives 85.5.
    QCOMPARE(page.fieldText(219), QString("85.5"));
    type(page, 212, "50");
    // With 50 typed as row 30's balance, row 31 gives 50 + 1 = 51.
    QCOMPARE(page.fieldText(219), QString("51"));

    // Deleting an amount takes the row's sign and balance along; the row
    // below recomputes.
    type(page, 5, "");
    QCOMPARE(page.fieldText(9), QString());
    QCOMPARE(page.fieldText(10), QString());
    // Without row 1's payment, row 2 continues from the start: 100 + 10 = 110.
    QCOMPARE(page.fieldText(20), QString("110"));
}

void TestRegisterPageBehaviour::typingIntoAComputedFieldIsUndoneAtOnce()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    type(page, 5, "1");
    // At this point row 1's balance is 100 - 1 = 99.
    QLineEdit *balance = edit(page, 10);
    balance->setFocus();
    balance->end(false);
    QTest::keyClicks(balance, "77");
    // The typed "77" is taken back at once, and 99 stays.
    QCOMPARE(balance->text(), QString("99"));
    QTest::keyClicks(edit(page, 9), "x");
    // The sign field refuses typing in the same way and keeps "-".
    QCOMPARE(page.fieldText(9), QString("-"));
}

void TestRegisterPageBehaviour::pasteAndSetTextRecalculate()
{
    frmCheck2 &page = *m_page;
    page.setFieldText(1, "20");
    page.setFieldText(15, "2");
    // setFieldText bypasses the keyboard yet still recalculates: 20 - 2 = 18 in row 2.
    QCOMPARE(page.fieldText(20), QString("18")); // row 1 untouched: row 2 continues from the start
    QApplication::clipboard()->setText("7");
    QLineEdit *payment = edit(page, 5);
    payment->setFocus();
    // Pasting "7" as row 1's payment gives 20 - 7 = 13, then 13 - 2 = 11 in row 2.
    payment->paste();
    QCOMPARE(page.fieldText(10), QString("13"));
    QCOMPARE(page.fieldText(20), QString("11"));
}

void TestRegisterPageBehaviour::signClickOnAnEmptyRow()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    type(page, 5, "25");
    // Puts a stale sign and balance on row 2, which has no amount.
    page.setFieldText(19, "-");
    page.setFieldText(20, "3");
    click(edit(page, 19));
    QCOMPARE(page.fieldText(19), QString("-"));
    // Clicking the sign keeps "-" and replaces the stale 3 with 75, carried on from row 1.
    QCOMPARE(page.fieldText(20), QString("75"));

    // A click on a row with a deposit marks it "+".
    page.setFieldText(22 + 5, "5"); // row 3 deposit, Text27
    page.setFieldText(29, "?");
    click(edit(page, 29));
    // With a deposit of 5 in row 3, the click turns "?" into "+", and the balance becomes 75 + 5 =
    // 80.
    QCOMPARE(page.fieldText(29), QString("+"));
    QCOMPARE(page.fieldText(30), QString("80"));
}

void TestRegisterPageBehaviour::keyInRowOnesSign()
{
    frmCheck2 &page = *m_page;
    page.setFieldText(1, "50");
    page.setFieldText(9, "+");
    // End types nothing, yet this key alone in row 1's sign field brings the balance to the start
    // value, 50.
    QTest::keyClick(edit(page, 9), Qt::Key_End);
    QCOMPARE(page.fieldText(10), QString("50"));

    // The rule acts before the character lands: "-" then typed keeps the old balance.
    page.setFieldText(10, "3");
    page.setFieldText(9, "-");
    QTest::keyClick(edit(page, 9), Qt::Key_A);
    QCOMPARE(page.fieldText(10), QString("3"));
}

void TestRegisterPageBehaviour::doubleClickOnRowOnesSign()
{
    frmCheck2 &page = *m_page;
    page.setFieldText(9, "+");
    // Double-clicking a sign on a row with no amount empties it.
    doubleClick(edit(page, 9));
    QCOMPARE(page.fieldText(9), QString());

    page.setFieldText(5, "4"); // with an amount the sign comes straight back
    doubleClick(edit(page, 9));
    QCOMPARE(page.fieldText(9), QString("-"));
}

void TestRegisterPageBehaviour::dateClickEntersToday()
{
    click(edit(*m_page, 80)); // row 12
    // A single click writes today's date, fixed at 5 March 2024.
    QCOMPARE(m_page->fieldText(80), QString("3/5/24"));
}

void TestRegisterPageBehaviour::dateDoubleClick_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("focus");
    // Field 3 already holds "1/2/24", yet double-clicking it gives today, as row 1 has no row
    // above to copy.
    QTest::newRow("row 1: today only") << 3 << "3/5/24" << 3;
    QTest::newRow("row 2: copy of row 1, on to the description") << 13 << "1/2/24" << 14;
    // Field 8 copies "4th" from field 33, and the focus moves on to field 11.
    QTest::newRow("row 5 after row 4") << 8 << "4th" << 11;
}

void TestRegisterPageBehaviour::dateDoubleClick()
{
    QFETCH(int, date);
    QFETCH(QString, expected);
    QFETCH(int, focus);
    m_page->setFieldText(3, "1/2/24");
    m_page->setFieldText(33, "4th");
    doubleClick(edit(*m_page, date));
    QCOMPARE(m_page->fieldText(date), expected);
    // Shows where the double-click sends the cursor after filling the date.
    QCOMPARE(QApplication::focusWidget(), edit(*m_page, focus));
}

void TestRegisterPageBehaviour::carryAndLabelClick()
{
    frmCheck2 &page = *m_page;
    page.setFieldText(212, "500");
    page.setFieldText(217, "12.3");
    page.Command11->click(); // Clear starts the carry
    // Clear carries 500 + 12.3 = 512.3 into field 1; QTRY polls because the carry may arrive after
    // the click returns.
    QTRY_COMPARE(page.fieldText(1), QString("512.3"));
    QCOMPARE(page.Label1->text(), QString("Last Balance"));
    QCOMPARE(page.Label2->text(), QString("512.3"));
    // Field 219 stays visible after the clear but is empty.
    QVERIFY(!page.field(219)->isHidden());
    QCOMPARE(page.fieldText(219), QString());
    // Once the carry is done, Timer2 is stopped.
    QVERIFY(!page.Timer2->isActive());

    type(page, 1, "1");
    // Clicking Label3, like Label1 below, puts the carried 512.3 back over the typed 1.
    click(page.Label3);
    QCOMPARE(page.fieldText(1), QString("512.3"));
    type(page, 1, "1");
    click(page.Label1);
    QCOMPARE(page.fieldText(1), QString("512.3"));
}

void TestRegisterPageBehaviour::idlePageRunsNoTimer()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    type(page, 5, "1");
    // The focus goes to the page itself, so no caret blink in a field keeps a timer running.
    page.setFocus(); // no caret blinking in a field
    QTest::qWait(50);

    // The page itself plus all its descendants, because findChildren searches recursively.
    QList<QObject *> objects = page.findChildren<QObject *>();
    objects.prepend(&page);
    for (QObject *object : objects) {
        if (auto *timer = qobject_cast<QTimer *>(object))
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        // Besides QTimer objects, a timer started with startTimer on any object shows up in the
        // event dispatcher's list for that object.
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(object);
        QVERIFY2(
            timers.isEmpty(), qPrintable(object->objectName() + " " + object->metaObject()->className()));
    }
}

void TestRegisterPageBehaviour::amountBeyondRangeLeavesNoStaleBalance()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "1000");
    QLineEdit *payment = edit(page, 5);
    payment->setFocus();
    // Start 1000; the payment "1e40" must leave the balance empty and unpainted.
    QTest::keyClicks(payment, "1e40"); // no plain number: not counted
    QCOMPARE(page.fieldText(10), QString());
    QCOMPARE(inkPixels(edit(page, 10)), 0);
    // One more 0 makes 1e400, beyond the range of a double; still no sign or balance is painted.
    QTest::keyClick(payment, Qt::Key_0); // "1e400"
    QCOMPARE(inkPixels(edit(page, 10)), 0);
    QCOMPARE(inkPixels(edit(page, 9)), 0);
    // Back at "1e40", nothing from the 1e400 step may leave a sign or balance behind.
    QTest::keyClick(payment, Qt::Key_Backspace);
    QCOMPARE(page.fieldText(9), QString());
    QCOMPARE(page.fieldText(10), QString());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(payment, Qt::Key_Backspace); // "1"
    // Three more backspaces leave "1", so the balance is 1000 - 1 = 999.
    QCOMPARE(page.fieldText(10), QStringLiteral("999"));
    QVERIFY(inkPixels(edit(page, 10)) > 0); // the check sees a shown balance
}

void TestRegisterPageBehaviour::thousandsSeparatorsAreTyped()
{
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    QLineEdit *deposit = edit(page, 7);
    deposit->setFocus();
    // Part way through, "1,2" has a group of only one digit, so it is tinted unreadable and gives
    // no balance.
    QTest::keyClicks(deposit, "1,2"); // on the way: a group of one digit
    QCOMPARE(page.fieldText(10), QString());
    QVERIFY(pixelsOf(deposit, RegisterFieldTints::kUnreadableTint) > 0);
    QTest::keyClicks(deposit, "50.00");
    QCOMPARE(page.fieldText(9), QString("+"));
    // As "1,250.00" the deposit reads as 1250: the sign is "+" and the balance is 100 + 1250 =
    // 1350.
    QCOMPARE(page.fieldText(10), QString("1350"));
    QVERIFY(inkPixels(edit(page, 10)) > 0);
    // Once readable, the field loses the tint and has no tooltip.
    QCOMPARE(pixelsOf(deposit, RegisterFieldTints::kUnreadableTint), 0);
    QVERIFY(deposit->toolTip().isEmpty());
}

void TestRegisterPageBehaviour::markedAmountsAreTinted_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tint"); // "unreadable", "unusual" or ""
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("balanceShown");
    // Each row holds the field, the text typed, the expected tint, the expected tooltip, and
    // whether that row's balance is painted.
    QTest::newRow("a word") << 5 << "abc"
                            << "unreadable"
                            << "Not counted: This is not a number." << false;
    // Field 15 is row 2's payment, on a row drawn shaded.
    QTest::newRow("a misplaced comma, on a shaded row") << 15 << "1,25"
                                                        << "unreadable"
                                                        << "Not counted: The thousands separators are not in "
                                                           "groups of three digits."
                                                        << false;
    // A negative amount is counted as typed, so the balance shows, but the field is tinted
    // unusual.
    QTest::newRow("a negative payment") << 5 << "-50"
                                        << "unusual"
                                        << "A negative amount: it counts as typed, so a negative payment "
                                           "raises the balance and a negative deposit lowers it."
                                        << true;
    // A leading dollar sign still reads as an amount, with no tint and no tooltip.
    QTest::newRow("a dollar amount") << 5 << "$19.99"
                                     << ""
                                     << "" << true;
}

void TestRegisterPageBehaviour::markedAmountsAreTinted()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, tint);
    QFETCH(QString, tip);
    QFETCH(bool, balanceShown);
    frmCheck2 &page = *m_page;
    type(page, 1, "100");
    type(page, field, text);
    // cellOfField gives the amount's row, which leads to that row's balance field.
    const auto cell = RegisterGrid::cellOfField(field);
    QLineEdit *amount = edit(page, field);
    QLineEdit *balance = edit(page, RegisterGrid::field(cell->row, RegisterGrid::Column::Balance));
    page.setFocus(); // no caret over the tint
    const int unreadable = pixelsOf(amount, RegisterFieldTints::kUnreadableTint);
    const int unusual = pixelsOf(amount, RegisterFieldTints::kUnusualTint);
    // The area inside the same 3-pixel inset that inkPixels uses; a tint counts as shown only when
    // it covers more than half of this area.
    const int inside = (amount->width() - 6) * (amount->height() - 6);
    QVERIFY2((unreadable > inside / 2) == (tint == "unreadable"), qPrintable(QString::number(unreadable)));
    QVERIFY2((unusual > inside / 2) == (tint == "unusual"), qPrintable(QString::number(unusual)));
    QCOMPARE(amount->toolTip(), tip);
    QCOMPARE(inkPixels(balance) > 0, balanceShown);

    // Emptied, the field has its own background back.
    type(page, field, "");
    page.setFocus();
    QCOMPARE(pixelsOf(amount, RegisterFieldTints::kUnreadableTint), 0);
    QCOMPARE(pixelsOf(amount, RegisterFieldTints::kUnusualTint), 0);
    // The emptied field's base colour must equal the balance field's base colour again.
    QCOMPARE(amount->palette().color(QPalette::Base), balance->palette().color(QPalette::Base));
}

void TestRegisterPageBehaviour::dateClickIsUndoable()
{
    QLineEdit *date = edit(*m_page, 80); // row 12
    date->setFocus();
    // A date typed by hand, which the click then replaces with today.
    QTest::keyClicks(date, "1/2/24");
    click(date);
    QCOMPARE(date->text(), QString("3/5/24"));
    // One undo brings back the typed date, both in the widget and in the page's own text.
    pressUndo(date);
    QCOMPARE(date->text(), QString("1/2/24"));
    QCOMPARE(m_page->fieldText(80), QString("1/2/24"));
}

void TestRegisterPageBehaviour::dateDoubleClickIsUndoable()
{
    m_page->setFieldText(3, "1/2/24");
    QLineEdit *date = edit(*m_page, 13); // row 2
    date->setFocus();
    QTest::keyClicks(date, "7/7/24");
    // The double-click first enters today as a click does, then copies row 1's date over it.
    doubleClick(date);
    QCOMPARE(date->text(), QString("1/2/24"));
    date->setFocus();
    pressUndo(date); // the copy goes, the click's date shows
    QCOMPARE(date->text(), QString("3/5/24"));
    // A second undo goes back to the date typed by hand.
    pressUndo(date);
    QCOMPARE(date->text(), QString("7/7/24"));
}

void TestRegisterPageBehaviour::selectionShowsOnlyInTheFocusedField()
{
    frmCheck2 &page = *m_page;
    QLineEdit *start = edit(page, 1);
    start->setFocus();
    QTest::keyClicks(start, "1000");
    // Shift+Home selects the typed 1000.
    QTest::keyClick(start, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(highlightedPixels(start) > 0);

    click(edit(page, 4)); // a Description field
    QVERIFY(!start->hasFocus());
    QCOMPARE(highlightedPixels(start), 0);
    start->setSelection(0, 2); // even a selection made without the focus
    QCOMPARE(highlightedPixels(start), 0);
    start->setFocus();
    QVERIFY(highlightedPixels(start) > 0);

    // The sign header alone keeps its selection visible.
    auto *signHeader = page.findChild<QWidget *>(QStringLiteral("Text200"));
    // Ctrl+A selects all of the sign header before the focus moves to another field.
    signHeader->setFocus();
    QTest::keyClick(signHeader, Qt::Key_A, Qt::ControlModifier);
    start->setFocus();
    QVERIFY(highlightedPixels(signHeader) > 0);
}

void TestRegisterPageBehaviour::dateDoubleClickLeavesNoHighlightBehind()
{
    m_page->setFieldText(3, "12/13/2026");
    QLineEdit *date = edit(*m_page, 13);
    // The copied date, with a four-digit year, must arrive whole; the focus then leaves the field,
    // so no selection is painted.
    doubleClick(date);
    QCOMPARE(date->text(), QStringLiteral("12/13/2026"));
    QVERIFY(!date->hasFocus());
    QCOMPARE(highlightedPixels(date), 0);
}

void TestRegisterPageBehaviour::todayShowsWholeInTheDateField_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("numeric"); // shown where the locale's own form is too wide
    // Each row gives a locale and the numeric form accepted when that locale's own short form does
    // not fit.
    QTest::newRow("C") << "C"
                       << "12/28/26";
    QTest::newRow("en_US") << "en_US"
                           << "12/28/26";
    QTest::newRow("en_GB") << "en_GB"
                           << "28/12/26";
    QTest::newRow("de_DE") << "de_DE"
                           << "28.12.26";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "28/12/26";
}

void TestRegisterPageBehaviour::todayShowsWholeInTheDateField()
{
    QFETCH(QString, locale);
    QFETCH(QString, numeric);
    const QDate day(2026, 12, 28); // two-digit day and month: the widest
    setTodayForTesting(day);
    // The click reads the default locale when it writes today's date.
    QLocale::setDefault(QLocale(locale));
    QLineEdit *date = edit(*m_page, RegisterGrid::field(12, RegisterGrid::Column::Date));
    click(date);
    // Default locale and today are set back before any check, because a failing check returns at
    // once and would leave them changed for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setTodayForTesting(QDate(2024, 3, 5));

    const QString text = date->text();
    QVERIFY2(
        text == QLocale(locale).toString(day, QLocale::ShortFormat) || text == numeric, qPrintable(text));
    // Cut text starts right at the field's inner edge; whole text, centred,
    // keeps clear of both edges.
    const int edge = date->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    // edge is the style's frame width plus 2 pixels of inner margin.
    const QImage image = date->grab().toImage();
    // left starts past the image and right starts below zero, so every ink pixel found narrows
    // them; right stays -1 when there is no ink.
    int left = image.width(), right = -1;
    for (int y = edge; y < image.height() - edge; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128 && x >= edge && x < image.width() - edge) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY2(right >= 0, "no date shown");
    // Strict on both sides: ink in the edge column itself counts as cut text.
    QVERIFY2(left > edge && right < image.width() - 1 - edge,
        qPrintable(QString("%1 spans %2..%3 of %4").arg(text).arg(left).arg(right).arg(image.width())));
}

void TestRegisterPageBehaviour::clickedDateReadsBackAsTheSameDay_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("day");
    // "C" is what Qt makes of C.UTF-8, Debian's locale when none is set up.
    for (const char *locale : {"C", "en_US", "en_GB", "de_DE"}) {
        // 2 March can swap into another valid date (2 February), while 14 December cannot, because
        // there is no month 14.
        QTest::addRow("%s, 2 March", locale) << locale << QDate(2026, 3, 2);
        QTest::addRow("%s, 14 December", locale) << locale << QDate(2026, 12, 14);
    }
}

// What the date click writes, export and the history read back as that day
// in the order they take from the same locale.
void TestRegisterPageBehaviour::clickedDateReadsBackAsTheSameDay()
{
    QFETCH(QString, locale);
    QFETCH(QDate, day);
    setTodayForTesting(day);
    QLocale::setDefault(QLocale(locale));
    QLineEdit *date = edit(*m_page, RegisterGrid::field(3, RegisterGrid::Column::Date));
    click(date);
    // The order is taken while the test locale is still the default, before it is set back.
    const DateOrder order = dateOrderOf(QLocale());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setTodayForTesting(QDate(2024, 3, 5));

    // Reads the text back with that order and the same locale; the reason is printed when the text
    // cannot be read.
    const DateReading reading = readDate(date->text(), order, QLocale(locale));
    QVERIFY2(reading.kind == DateReading::Kind::Readable, qPrintable(date->text() + QLatin1Char(' ') + reading.reason));
    QCOMPARE(reading.date, day);
}

QUILLANE_TEST_MAIN(TestRegisterPageBehaviour)
#include "tst_registerpagebehaviour.moc"
