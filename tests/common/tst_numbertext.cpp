/*
 * Tests readLeadingNumber, which reads the number at the start of a text into an optional double,
 * and numberText, which writes a double as text. Reading stops at the first character that cannot
 * continue the number. Text with no number reads as 0, and a result beyond the range of double
 * gives no value. Writing uses at most fifteen significant digits and switches to exponent form
 * past that, and non-finite values give no text. A round-trip test checks that written text reads
 * back as the same double.
 */
#include "common/NumberText.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QtTest>

#include <limits>

using namespace quillane;

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void readsLeadingNumber_data();
    void readsLeadingNumber();
    void readingBeyondDoubleRangeHasNoValue_data();
    void readingBeyondDoubleRangeHasNoValue();
    void writesShortestForm_data();
    void writesShortestForm();
    void writtenTextReadsBackAsSameNumber_data();
    void writtenTextReadsBackAsSameNumber();
    void nonFiniteValuesHaveNoText();
};

void TestNumberText::readsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("decimal") << "12.50" << 12.5;
    // The comma is not a thousands separator here; reading stops at it, leaving 1.
    QTest::newRow("comma stops") << "1,234.56" << 1.0;
    // Text that starts with something other than a number still has a value, 0. Only out-of-range
    // input gives no value.
    QTest::newRow("dollar sign reads 0") << "$20" << 0.0;
    QTest::newRow("trailing words") << "20 dollars" << 20.0;
    // Spaces, tabs and line feeds are skipped anywhere, even between digits, the point and the
    // exponent.
    QTest::newRow("inner blank dropped") << "1 000" << 1000.0;
    QTest::newRow("tabs and line feeds dropped") << "\t1\n2 .\t5" << 12.5;
    // A carriage return is not skipped, so it ends the number.
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("single blank") << " " << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("negative") << "-7.25" << -7.25;
    // Blanks may also separate the sign from the digits.
    QTest::newRow("sign after blank") << "- 5" << -5.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("double sign") << "--5" << 0.0;
    QTest::newRow("exponent") << "1.5E3" << 1500.0;
    QTest::newRow("lowercase exponent") << "2e-2" << 0.02;
    // D is accepted as an exponent letter, just like E.
    QTest::newRow("D exponent") << "1D2" << 100.0;
    // An exponent letter with no digits after it is dropped, and the digits before it stand.
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("hex") << "&HFF" << 255.0;
    // Up to four hex digits are read as a 16-bit signed value, so 0xFFFF is -1. With five or more
    // digits the value is 32-bit, as the next row shows.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
    QTest::newRow("hex five digits is 32-bit") << "&H10000" << 65536.0;
    QTest::newRow("hex 32-bit wraps") << "&HFFFFFFFF" << -1.0;
    QTest::newRow("hex lowercase") << "&hff" << 255.0;
    // &O reads octal: 17 in octal is 1*8 + 7 = 15.
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    // Underflow still gives a value, 0, while overflow gives none.
    QTest::newRow("underflow is zero") << "1e-400" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    // A no-break space is not among the skipped blanks, so it ends the number at 5.
    QTest::newRow("non-ASCII stops") << "5\u00a0000" << 5.0;
}

void TestNumberText::readsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value = readLeadingNumber(text);
    // Every row here must produce a value, including those that read as 0.
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

void TestNumberText::readingBeyondDoubleRangeHasNoValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("huge exponent") << "1e400";
    QTest::newRow("negative huge") << "-2E999";
    QTest::newRow("enormous exponent digits") << "1e99999999999999999999";
    // More than eight hex digits do not fit in 32 bits, so there is no value.
    QTest::newRow("hex wider than 32 bits") << "&H100000000";
}

void TestNumberText::readingBeyondDoubleRangeHasNoValue()
{
    QFETCH(QString, text);
    QVERIFY(!readLeadingNumber(text).has_value());
}

void TestNumberText::writesShortestForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fraction") << 12.5 << "12.5";
    QTest::newRow("integer") << 100.0 << "100";
    // As a double, 0.1 + 0.2 is 0.30000000000000004; rounding to fifteen significant digits gives
    // 0.3.
    QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative") << 5 - 12.25 << "-7.25";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
    // 1e15 has sixteen digits, so it takes the exponent form, with a sign and at least two
    // exponent digits.
    QTest::newRow("exponent above 15 digits") << 1e15 << "1E+15";
    QTest::newRow("small with exponent") << 1.5e-7 << "1.5E-07";
    // 0.0001 stays plain, while 1.5e-7 in the row above takes an exponent.
    QTest::newRow("small plain") << 0.0001 << "0.0001";
    QTest::newRow("money") << 84.5 << "84.5";
}

void TestNumberText::writesShortestForm()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // value_or supplies a placeholder, so a missing text shows up as a readable mismatch instead
    // of a crash.
    QCOMPARE(numberText(value).value_or(QStringLiteral("<none>")), expected);
}

void TestNumberText::writtenTextReadsBackAsSameNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("money") << 1234.56;
    QTest::newRow("negative") << -0.07;
    QTest::newRow("large") << 9.87654321e20;
    QTest::newRow("tiny") << 3.25e-12;
}

// Every value here has at most fifteen significant digits, so its text holds all of it and can
// read back exactly.
void TestNumberText::writtenTextReadsBackAsSameNumber()
{
    QFETCH(double, value);
    // Dereferenced unchecked because every row is finite.
    const QString text = *numberText(value);
    QCOMPARE(*readLeadingNumber(text), value);
}

void TestNumberText::nonFiniteValuesHaveNoText()
{
    QVERIFY(!numberText(std::numeric_limits<double>::infinity()).has_value());
    QVERIFY(!numberText(-std::numeric_limits<double>::infinity()).has_value());
    QVERIFY(!numberText(std::numeric_limits<double>::quiet_NaN()).has_value());
}

QUILLANE_TEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
