/*
 * Drives a CalculatorForm with simulated clicks and keys, then checks the expression editor Text1,
 * the Result label, the hidden X value Text3, and the CalculatorMemory the form was built on.
 * Before each test function, init() builds a fresh memory, a shown and active form, and a
 * MessageBoxAnswerer. cleanup() fails the test if any box appeared without a queued answer, then
 * deletes everything. Each _data function lists rows that its test fetches by column name. The
 * last test goes through DeskTools instead, to check that the window is reused while open and that
 * memory outlives it.
 */
#include "common/AppInfo.h"
#include "common/MultiLineField.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"
#include "tools/CalculatorForm.h"
#include "tools/CalculatorMemory.h"
#include "tools/DeskTools.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

class TestCalculatorForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAsDescribed();
    void keysBuildAndEvaluate_data();
    void keysBuildAndEvaluate();
    void keyReplacesSelection();
    void typedExpressionsEvaluate_data();
    void typedExpressionsEvaluate();
    void enterEvaluatesAndCtrlEnterBreaksLine();
    void failureShowsMessageAndKeepsExpression_data();
    void failureShowsMessageAndKeepsExpression();
    void backspace_data();
    void backspace();
    void deleteKey_data();
    void deleteKey();
    void clearKeepsMemoryAndX();
    void doubleClickAndResultClickEmpty();
    void memoryFeedsX();
    void memoryKeysIgnoreNonNumbers_data();
    void memoryKeysIgnoreNonNumbers();
    void memorySurvivesCloseAndReopen();

private:
    // A missing button ends the whole run with qFatal instead of returning null, so a renamed
    // button is reported by name.
    QPushButton *button(const QString &name) const;
    void click(const QString &name) const;
    // The anchor is placed at start and the caret at start + length, so a length of 0 only moves
    // the caret.
    void select(int start, int length) const;
    int caret() const;
    QString expression() const { return m_form->Text1->toPlainText(); }
    QString result() const { return m_form->Result->text(); }

    // The form takes the memory by reference, so cleanup() deletes the form before it resets the
    // memory.
    std::unique_ptr<CalculatorMemory> m_memory;
    // A QPointer, so if the form deletes itself it reads as null and the delete in cleanup() does
    // nothing.
    QPointer<CalculatorForm> m_form;
    std::unique_ptr<MessageBoxAnswerer> m_boxes;
};

void TestCalculatorForm::init()
{
    m_memory = std::make_unique<CalculatorMemory>();
    m_form = new CalculatorForm(*m_memory);
    m_form->show();
    // Activating the window gives Text1 keyboard focus, which the key tests need; the wait makes
    // sure activation has actually happened.
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_boxes = std::make_unique<MessageBoxAnswerer>();
}

void TestCalculatorForm::cleanup()
{
    // The check must come before the reset, which would discard the records. value(0) yields an
    // empty Seen when the list is empty.
    QVERIFY2(m_boxes->unexpected().isEmpty(), qPrintable(m_boxes->unexpected().value(0).text));
    m_boxes.reset();
    delete m_form;
    m_memory.reset();
}

QPushButton *TestCalculatorForm::button(const QString &name) const
{
    auto *b = m_form->findChild<QPushButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

void TestCalculatorForm::click(const QString &name) const
{
    QTest::mouseClick(button(name), Qt::LeftButton);
}

void TestCalculatorForm::select(int start, int length) const
{
    QTextCursor cursor = m_form->Text1->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_form->Text1->setTextCursor(cursor);
}

int TestCalculatorForm::caret() const
{
    return m_form->Text1->textCursor().position();
}

void TestCalculatorForm::opensAsDescribed()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("CalculatorForm"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Checkbook Calc."));
    QVERIFY(m_form->isWindow());
    QCOMPARE(m_form->size(), QSize(214, 304)); // 3210 × 4560 twips
    QVERIFY(m_form->Command1->isDefault());
    QCOMPARE(m_form->Command1->text(), QStringLiteral("Enter"));
    QVERIFY(expression().isEmpty());
    QVERIFY(result().isEmpty());
    QVERIFY(!m_form->Text3->isVisible());
    QCOMPARE(m_form->Text3->text(), QStringLiteral("0.0"));
    QVERIFY(m_form->Text1->hasFocus());

    // The middle row of the number keys reads 6, 5, 4.
    QCOMPARE(button("Num(6)")->y(), button("Num(4)")->y());
    // The middle row runs right to left (6, 5, 4), while the top row runs left to right (7 before
    // 8).
    QVERIFY(button("Num(6)")->x() < button("Num(5)")->x());
    QVERIFY(button("Num(5)")->x() < button("Num(4)")->x());
    QVERIFY(button("Num(7)")->x() < button("Num(8)")->x());
    // Operator(i) carries the label at index i. For example, Operator(3) shows "x" but inserts
    // "*", as the rows of keysBuildAndEvaluate_data show.
    const QStringList operators { "+", "-", "(", "x", "/", ")", "\\", "%", "^", "X" };
    for (int i = 0; i < operators.size(); ++i)
        QCOMPARE(button(QStringLiteral("Operator(%1)").arg(i))->text(), operators[i]);
    QCOMPARE(button("CalculateButton")->text(), QStringLiteral("="));
    QCOMPARE(button("CalculateButton")->parentWidget()->objectName(), QStringLiteral("Frame2"));
    QCOMPARE(button("NumPeriod")->parentWidget()->objectName(), QStringLiteral("Frame1"));
}

void TestCalculatorForm::keysBuildAndEvaluate_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    // "x" inserts "*", and 1+2*3 gives 7 rather than 9, so multiplication binds tighter than
    // addition.
    QTest::newRow("precedence") << QStringList { "Num(1)", "Operator(0)", "Num(2)", "Operator(3)", "Num(3)" }
                                << "1+2*3"
                                << "7";
    // The "%" key inserts " mod " with a blank on each side; 7 mod 3 is 1.
    QTest::newRow("% inserts mod with blanks")
        << QStringList { "Num(7)", "Operator(7)", "Num(3)" } << "7 mod 3"
        << "1";
    // The backslash key divides whole numbers: 7\2 gives 3.
    QTest::newRow("backslash divides whole") << QStringList { "Num(7)", "Operator(6)", "Num(2)" } << "7\\2"
                                             << "3";
    QTest::newRow("15 significant digits") << QStringList { "Num(1)", "Operator(4)", "Num(3)" } << "1/3"
                                           << "0.333333333333333";
    // X stays upper case and reads the X value, which is still "0.0", so X^2 gives 0.
    QTest::newRow("X stays X") << QStringList { "Operator(9)", "Operator(8)", "Num(2)" } << "X^2"
                               << "0";
    // (1.5 - 4) is -2.5, and -2.5 * 6980 is -17450.
    QTest::newRow("parentheses and point") << QStringList { "Operator(2)", "Num(1)", "NumPeriod", "Num(5)",
        "Operator(1)", "Num(4)", "Operator(5)", "Operator(3)", "Num(6)", "Num(9)", "Num(8)", "Num(0)" }
                                           << "(1.5-4)*6980"
                                           << "-17450";
}

void TestCalculatorForm::keysBuildAndEvaluate()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, expression);
    QFETCH(QString, result);
    for (const QString &key : keys) {
        click(key);
        // Each key button hands focus back to Text1, so the next key inserts at the caret.
        QVERIFY(m_form->Text1->hasFocus());
    }
    QCOMPARE(this->expression(), expression);
    click("CalculateButton");
    QCOMPARE(this->result(), result);
    QCOMPARE(this->expression(), expression);
}

void TestCalculatorForm::keyReplacesSelection()
{
    // Selecting positions 1 to 4 covers "234". The 9 replaces it, giving "195" with the caret
    // after the 9 at 2, and the next operator inserts "*" there.
    m_form->Text1->setText(QStringLiteral("12345"));
    select(1, 3);
    click("Num(9)");
    QCOMPARE(expression(), QStringLiteral("195"));
    QCOMPARE(caret(), 2);
    click("Operator(3)");
    QCOMPARE(expression(), QStringLiteral("19*5"));
}

void TestCalculatorForm::typedExpressionsEvaluate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // A comparison that holds gives -1; one that fails gives 0.
    QTest::newRow("comparison that holds") << "1<2"
                                           << "-1";
    QTest::newRow("comparison that fails") << "2<1"
                                           << "0";
    QTest::newRow("empty expression") << ""
                                      << "0";
    QTest::newRow("blanks around") << "   2*2   "
                                   << "4";
    QTest::newRow("function, any case") << "sqr(16)+ABS(-1)"
                                        << "5";
    // Results past 15 significant digits appear in exponent form.
    QTest::newRow("large result") << "10^20"
                                  << "1E+20";
    // & joins the two texts into "12", which is accepted because it reads as a number; compare the
    // "text result" row, where "abc" fails.
    QTest::newRow("text that is a number") << "\"1\" & \"2\""
                                           << "12";
    // Date results and date arithmetic come out as numbers of days rather than as dates.
    QTest::newRow("days between two dates") << "DateDiff(\"d\", #1/1/2026#, #3/1/2026#)"
                                             << "59";
    QTest::newRow("a date shows its serial") << "DateSerial(2026, 2, 29)"
                                             << "46082";
    // Trim leaves "ab", whose length is 2, and the first "l" in "Hello" is at 3, so 2 + 3 gives 5.
    QTest::newRow("text functions") << "Len(Trim(\"  ab  \")) + InStr(\"Hello\", \"l\")"
                                    << "5";
    // The joined text "2*3" is evaluated again, giving 6.
    QTest::newRow("Eval") << "Eval(\"2\" & \"*3\")"
                          << "6";
}

void TestCalculatorForm::typedExpressionsEvaluate()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QTest::keyClicks(m_form->Text1, typed);
    QTest::keyClick(m_form->Text1, Qt::Key_Return);
    QCOMPARE(this->result(), result);
    // The typed text, blanks included, stays in the editor after evaluation.
    QCOMPARE(expression(), typed);
}

void TestCalculatorForm::enterEvaluatesAndCtrlEnterBreaksLine()
{
    QTest::keyClicks(m_form->Text1, QStringLiteral("1+2"));
    // Ctrl+Return inserts a line break instead of evaluating, so the result stays empty.
    QTest::keyClick(m_form->Text1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(expression(), QStringLiteral("1+2\n"));
    QVERIFY(result().isEmpty());
    QTest::keyClick(m_form->Text1, Qt::Key_Enter); // keypad Enter
    QCOMPARE(result(), QStringLiteral("3"));
    QCOMPARE(expression(), QStringLiteral("1+2\n"));

    // A line break inside the expression is an error.
    QTest::keyClicks(m_form->Text1, QStringLiteral("4"));
    m_boxes->answerNext();
    click("Command1");
    QCOMPARE(result(), QStringLiteral(" Invalid Expression!"));
    QCOMPARE(m_boxes->seen().size(), 1);
}

void TestCalculatorForm::failureShowsMessageAndKeepsExpression_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("division by zero") << "2/0"
                                      << "Division by zero";
    QTest::newRow("text result") << "\"abc\""
                                 << "Type mismatch";
    QTest::newRow("syntax") << "1+"
                            << "Syntax error";
    QTest::newRow("text from a function") << "MonthName(1)"
                                          << "Type mismatch";
    QTest::newRow("error inside Eval") << "Eval(\"1+\")"
                                       << "Syntax error";
    QTest::newRow("null result") << "Null"
                                 << "Invalid use of Null";
    QTest::newRow("overflow") << "1e308*10"
                              << "Overflow";
    // 300 opening and 300 closing parentheses around 1 must give the stack message rather than a
    // result.
    QTest::newRow("deep nesting") << QString(300, u'(') + "1" + QString(300, u')') << "Out of stack space";
}

void TestCalculatorForm::failureShowsMessageAndKeepsExpression()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_form->Text1->setText(typed);
    // X and memory are given non-default values so the test can show that a failed evaluation
    // leaves both untouched.
    m_form->Text3->setText(QStringLiteral("2.5"));
    m_memory->add(QStringLiteral("7"));
    m_boxes->answerNext();
    click("Command1");
    QCOMPARE(result(), QStringLiteral(" Invalid Expression!"));
    QCOMPARE(m_boxes->seen().size(), 1);
    const MessageBoxAnswerer::Seen box = m_boxes->seen().first();
    QCOMPARE(box.title, QString::fromLatin1(kApplicationTitle));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(expression(), typed);
    QCOMPARE(m_form->Text3->text(), QStringLiteral("2.5"));
    QCOMPARE(m_memory->value(), 7.0);
}

void TestCalculatorForm::backspace_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    // Taken together, the rows say: with the selection starting at 0 nothing is removed; with no
    // selection or a one-character selection the character before it is removed (row 3,1 removes
    // "3", not "4"); a longer selection is removed whole.
    QTest::newRow("caret at 0, all selected") << 0 << 5 << "12345" << 0;
    QTest::newRow("fourth digit selected") << 3 << 1 << "1245" << 2;
    QTest::newRow("caret at the end") << 5 << 0 << "1234" << 4;
    QTest::newRow("caret inside") << 2 << 0 << "1345" << 1;
    QTest::newRow("two selected") << 2 << 2 << "125" << 2;
    QTest::newRow("three selected") << 1 << 3 << "15" << 1;
}

void TestCalculatorForm::backspace()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    m_form->Text1->setText(QStringLiteral("12345"));
    select(start, length);
    click("BSButton");
    QCOMPARE(expression(), expected);
    QCOMPARE(m_form->Text1->textCursor().selectionStart(), expectedCaret);
    QVERIFY(m_form->Text1->hasFocus());
}

void TestCalculatorForm::deleteKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    // Delete removes the character after the caret, which for a one-character selection is the
    // selected character. Longer selections are removed whole, and at the end of the text or in an
    // empty editor nothing changes.
    QTest::newRow("caret at the end") << "12345" << 5 << 0 << "12345" << 5;
    QTest::newRow("caret at 0") << "12345" << 0 << 0 << "2345" << 0;
    QTest::newRow("one selected") << "12345" << 3 << 1 << "1235" << 3;
    QTest::newRow("three selected") << "12345" << 1 << 3 << "15" << 1;
    QTest::newRow("empty expression") << "" << 0 << 0 << "" << 0;
}

void TestCalculatorForm::deleteKey()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    m_form->Text1->setText(text);
    select(start, length);
    click("DelButton");
    QCOMPARE(expression(), expected);
    // Unlike backspace, this checks the caret position, not selectionStart.
    QCOMPARE(caret(), expectedCaret);
    QVERIFY(m_form->Text1->hasFocus());
}

void TestCalculatorForm::clearKeepsMemoryAndX()
{
    // 3+1 gives 4 and M+ stores it. CLR then empties the expression and the result but keeps
    // memory at 4 and X at its "0.0".
    m_form->Text1->setText(QStringLiteral("3+1"));
    click("Command1");
    click("MemoryPlus");
    click("CLRButton");
    QVERIFY(expression().isEmpty());
    QVERIFY(result().isEmpty());
    QCOMPARE(m_form->Text3->text(), QStringLiteral("0.0"));
    QCOMPARE(m_memory->value(), 4.0);
}

void TestCalculatorForm::doubleClickAndResultClickEmpty()
{
    m_form->Text1->setText(QStringLiteral("6*7"));
    click("Command1");
    QCOMPARE(result(), QStringLiteral("42"));
    // A double click in the editor empties only the expression, and a click on the result label
    // empties only the result.
    QTest::mouseDClick(m_form->Text1->viewport(), Qt::LeftButton);
    QVERIFY(expression().isEmpty());
    QCOMPARE(result(), QStringLiteral("42"));
    QTest::mouseClick(m_form->Result, Qt::LeftButton);
    QVERIFY(result().isEmpty());
}

void TestCalculatorForm::memoryFeedsX()
{
    m_form->Text1->setText(QStringLiteral("2+2"));
    click("Command1");
    QCOMPARE(result(), QStringLiteral("4"));
    // M+ stores 4, and MR copies it into X and empties memory. With X at 4, X^2 then gives 16 even
    // after CLR.
    click("MemoryPlus");
    click("MemoryRecall");
    QCOMPARE(m_form->Text3->text(), QStringLiteral("4"));
    QCOMPARE(m_memory->value(), 0.0);

    click("CLRButton");
    for (const char *key : { "Operator(9)", "Operator(8)", "Num(2)", "CalculateButton" })
        click(QString::fromLatin1(key));
    QCOMPARE(result(), QStringLiteral("16"));

    // Memory is 0 now, so X becomes "0" and the X^2 still in the editor gives 0.
    click("MemoryRecall"); // a second MR recalls the emptied memory
    QCOMPARE(m_form->Text3->text(), QStringLiteral("0"));
    click("CalculateButton");
    QCOMPARE(result(), QStringLiteral("0"));

    // M- subtracts; fractions survive the round trip through the X value.
    m_form->Text1->setText(QStringLiteral("1/8"));
    click("Command1");
    click("MemoryMinus");
    click("MemoryMinus");
    click("MemoryRecall");
    QCOMPARE(m_form->Text3->text(), QStringLiteral("-0.25"));
    m_form->Text1->setText(QStringLiteral("x*4"));
    click("Command1");
    QCOMPARE(result(), QStringLiteral("-1"));
}

void TestCalculatorForm::memoryKeysIgnoreNonNumbers_data()
{
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<QString>("key");
    QTest::newRow("M+ on invalid expression") << " Invalid Expression!"
                                              << "MemoryPlus";
    QTest::newRow("M- on invalid expression") << " Invalid Expression!"
                                              << "MemoryMinus";
    QTest::newRow("M+ on empty result") << ""
                                        << "MemoryPlus";
    QTest::newRow("M- on empty result") << ""
                                        << "MemoryMinus";
}

void TestCalculatorForm::memoryKeysIgnoreNonNumbers()
{
    QFETCH(QString, resultText);
    QFETCH(QString, key);
    // Memory starts at 5. The result text is not a number, so M+ and M- must leave it at 5 and
    // show no box.
    m_memory->add(QStringLiteral("5"));
    m_form->Result->setText(resultText);
    click(key);
    QCOMPARE(m_memory->value(), 5.0);
    QVERIFY(m_boxes->seen().isEmpty());
}

void TestCalculatorForm::memorySurvivesCloseAndReopen()
{
    // Every window here comes from DeskTools, not from init(). showCalculator() returns the open
    // window if there is one.
    DeskTools tools;
    QPointer<CalculatorForm> first = tools.showCalculator();
    QVERIFY(first->isVisible());
    QCOMPARE(tools.showCalculator(), first.data()); // pressing again: the same window

    first->Text1->setText(QStringLiteral("4"));
    // evaluate() is called directly, giving the result 4, which M+ then stores.
    first->evaluate();
    QTest::mouseClick(first->MemoryPlus, Qt::LeftButton);
    QVERIFY(first->close());
    // Deletion happens later in the event loop, so QTRY_VERIFY keeps polling until the pointer
    // clears.
    QTRY_VERIFY(first.isNull()); // closing discards the window
    QVERIFY(!tools.calculator());

    CalculatorForm *second = tools.showCalculator();
    QVERIFY(second->Text1->toPlainText().isEmpty());
    QVERIFY(second->Result->text().isEmpty());
    QCOMPARE(second->Text3->text(), QStringLiteral("0.0"));
    // The new window starts empty, but MR still yields 4, so memory is kept outside the window.
    QTest::mouseClick(second->MemoryRecall, Qt::LeftButton);
    QCOMPARE(second->Text3->text(), QStringLiteral("4"));
}

// Sets up the test environment before building the QApplication, then runs every test slot.
QUILLANE_TEST_MAIN(TestCalculatorForm)
#include "tst_calculatorform.moc"
