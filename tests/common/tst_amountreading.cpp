/*
 * Data-driven tests for readAmount and the Decimal type it returns. Each *_data method fills a
 * table whose columns are looked up by name and type in the paired slot, and QtTest runs that slot
 * once per row. Readings are checked for three things: their kind (Blank, Readable or Unreadable),
 * their value as Decimal writes it, and whether a reason is given. The Decimal tests cover exact
 * addition and subtraction, overflow reported as an empty result, text with a minimum number of
 * decimals, and conversion to the nearest double.
 */
#include "common/AmountReading.h"
#include "common/Decimal.h"

#include <QtTest>

#include <cstdint>
#include <limits>

using namespace quillane;

// Registers Kind with Qt's meta-type system, so it can serve as a QTest column type and pass
// through QFETCH and QCOMPARE.
Q_DECLARE_METATYPE(AmountReading::Kind)

class TestAmountReading : public QObject {
    Q_OBJECT
private slots:
    void readsAmounts_data();
    void readsAmounts();
    void readsDecimalCommaAmounts_data();
    void readsDecimalCommaAmounts();
    void decimalArithmeticIsExact_data();
    void decimalArithmeticIsExact();
    void decimalOverflowHasNoResult();
    void decimalTextAtLeastSomeDecimals_data();
    void decimalTextAtLeastSomeDecimals();
    void decimalAsNearestDouble_data();
    void decimalAsNearestDouble();
};

void TestAmountReading::readsAmounts_data()
{
    using Kind = AmountReading::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    // Values are compared as text, so trailing zeros in the input do not matter: "1,250.00" is
    // expected to read back as "1250".
    QTest::addColumn<QString>("value"); // exact, as Decimal writes it

    // A blank reading still carries a value, which is zero.
    QTest::newRow("empty") << "" << Kind::Blank << "0";
    QTest::newRow("blanks only") << "  \t " << Kind::Blank << "0";
    QTest::newRow("plain") << "86.42" << Kind::Readable << "86.42";
    QTest::newRow("whole") << "50" << Kind::Readable << "50";
    QTest::newRow("blanks around") << "  19.99 " << Kind::Readable << "19.99";
    // One unit at eighteen decimals is the finest amount these rows accept.
    QTest::newRow("smallest, with its leading zero") << "-0.000000000000000001" << Kind::Readable << "-0.000000000000000001";
    QTest::newRow("zero with a fraction") << "0.0" << Kind::Readable << "0";
    // In point mode a comma must start a group of exactly three digits, and those groups come
    // before the decimal point.
    QTest::newRow("thousands") << "1,250.00" << Kind::Readable << "1250";
    QTest::newRow("millions") << "12,345,678.9" << Kind::Readable << "12345678.9";
    QTest::newRow("dollar") << "$19.99" << Kind::Readable << "19.99";
    QTest::newRow("dollar and thousands") << "$1,000" << Kind::Readable << "1000";
    QTest::newRow("negative") << "-50" << Kind::Readable << "-50";
    QTest::newRow("negative dollar") << "-$5.25" << Kind::Readable << "-5.25";
    QTest::newRow("dollar negative") << "$-5.25" << Kind::Readable << "-5.25";
    QTest::newRow("plus") << "+3" << Kind::Readable << "3";
    QTest::newRow("leading point") << ".5" << Kind::Readable << "0.5";
    QTest::newRow("trailing point") << "5." << Kind::Readable << "5";
    QTest::newRow("leading zeros") << "007.10" << Kind::Readable << "7.1";
    QTest::newRow("zero") << "0.00" << Kind::Readable << "0";
    QTest::newRow("many decimals kept exactly") << "0.12345" << Kind::Readable << "0.12345";
    // The limit is a count of digits, not int64 overflow: the nineteen-digit row below is refused
    // even though 1234567890123456789 is less than int64's maximum of 9223372036854775807.
    QTest::newRow("eighteen digits") << "123456789012345678" << Kind::Readable << "123456789012345678";

    QTest::newRow("letters") << "abc" << Kind::Unreadable << "0";
    // A comma followed by two digits cannot be a thousands group, so it is refused rather than
    // read as 1.25.
    QTest::newRow("comma as decimal point") << "1,25" << Kind::Unreadable << "0";
    QTest::newRow("group of four") << "1,2500" << Kind::Unreadable << "0";
    QTest::newRow("first group of four") << "1250,000" << Kind::Unreadable << "0";
    QTest::newRow("leading comma") << ",250" << Kind::Unreadable << "0";
    QTest::newRow("trailing comma") << "250," << Kind::Unreadable << "0";
    QTest::newRow("double comma") << "1,,250" << Kind::Unreadable << "0";
    QTest::newRow("separator after point") << "1.250,00" << Kind::Unreadable << "0";
    QTest::newRow("words after") << "20 dollars" << Kind::Unreadable << "0";
    QTest::newRow("inner blank") << "1 000" << Kind::Unreadable << "0";
    QTest::newRow("minus inside") << "12-3" << Kind::Unreadable << "0";
    // Exponent notation is refused at any size, even where readLeadingNumber would accept it.
    QTest::newRow("exponent") << "1e400" << Kind::Unreadable << "0";
    QTest::newRow("small exponent") << "1E+15" << Kind::Unreadable << "0";
    QTest::newRow("two points") << "1.2.3" << Kind::Unreadable << "0";
    QTest::newRow("sign alone") << "-" << Kind::Unreadable << "0";
    QTest::newRow("dollar alone") << "$" << Kind::Unreadable << "0";
    QTest::newRow("point alone") << "." << Kind::Unreadable << "0";
    QTest::newRow("two signs") << "--5" << Kind::Unreadable << "0";
    QTest::newRow("two dollars") << "$$5" << Kind::Unreadable << "0";
    QTest::newRow("hex") << "&HFF" << Kind::Unreadable << "0";
    // Only ASCII digits count; Arabic-Indic digits make the text unreadable.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << Kind::Unreadable << "0";
    QTest::newRow("nineteen digits") << "1234567890123456789" << Kind::Unreadable << "0";
}

void TestAmountReading::readsAmounts()
{
    QFETCH(QString, text);
    QFETCH(AmountReading::Kind, kind);
    QFETCH(QString, value);
    // No mark is passed here, so this checks the default mark. The comma test passes
    // DecimalMark::Comma explicitly.
    const AmountReading reading = readAmount(text);
    QCOMPARE(reading.kind, kind);
    QCOMPARE(reading.value.toString(), value);
    // A reason is present exactly for Unreadable rows. Blank and Readable rows both leave it
    // empty.
    QCOMPARE(reading.reason.isEmpty(), kind != AmountReading::Kind::Unreadable);
}

void TestAmountReading::readsDecimalCommaAmounts_data()
{
    using Kind = AmountReading::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("value");

    // With DecimalMark::Comma the roles swap: the comma marks the decimals and the point groups
    // the thousands.
    QTest::newRow("comma fraction") << "58,12" << Kind::Readable << "58.12";
    QTest::newRow("point thousands") << "1.205,00" << Kind::Readable << "1205";
    QTest::newRow("millions") << "-12.345.678,9" << Kind::Readable << "-12345678.9";
    QTest::newRow("whole") << "500" << Kind::Readable << "500";
    QTest::newRow("blank") << " " << Kind::Blank << "0";
    // In comma mode a point must start a three-digit group, so "1.25" is refused.
    QTest::newRow("point as decimal mark") << "1.25" << Kind::Unreadable << "0";
    QTest::newRow("comma thousands") << "1,250.00" << Kind::Unreadable << "0";
    QTest::newRow("two commas") << "1,2,3" << Kind::Unreadable << "0";
}

void TestAmountReading::readsDecimalCommaAmounts()
{
    QFETCH(QString, text);
    QFETCH(AmountReading::Kind, kind);
    QFETCH(QString, value);
    const AmountReading reading = readAmount(text, DecimalMark::Comma);
    QCOMPARE(reading.kind, kind);
    QCOMPARE(reading.value.toString(), value);
    // The reason must name the comma in quotes, or mention thousands. The reason text is printed
    // when this check fails.
    if (kind == AmountReading::Kind::Unreadable)
        QVERIFY2(reading.reason.contains(QLatin1String("\",\"")) || reading.reason.contains(QLatin1String("thousands")),
                 qPrintable(reading.reason));
}

void TestAmountReading::decimalArithmeticIsExact_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    // 0.1 + 0.2 comes out exactly 0.3, which a sum of doubles would not.
    QTest::newRow("cents") << "0.1" << "0.2" << "0.3" << "-0.1";
    // The two scales are aligned before adding. 4115.08 becomes 4115080 thousandths, plus 86425
    // thousandths gives 4201505, written as 4201.505.
    QTest::newRow("scales differ") << "4115.08" << "86.425" << "4201.505" << "4028.655";
    QTest::newRow("negative result") << "10" << "25.5" << "35.5" << "-15.5";
    // The sum is written without trailing zeros, so it reads "10000000000000".
    QTest::newRow("large") << "9999999999999.99" << "0.01" << "10000000000000" << "9999999999999.98";
}

void TestAmountReading::decimalArithmeticIsExact()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    // Only the value is used. Every row holds readable text, so the kind is not checked.
    const Decimal x = readAmount(a).value;
    const Decimal y = readAmount(b).value;
    // plus and minus return a result that may be empty. It is dereferenced unchecked because none
    // of these rows overflows.
    QCOMPARE(x.plus(y)->toString(), sum);
    QCOMPARE(x.minus(y)->toString(), difference);
    // Adding and then subtracting the same amount must give back x exactly; compare returns 0 for
    // equal values.
    QCOMPARE(x.plus(y)->minus(y)->compare(x), 0);
}

void TestAmountReading::decimalOverflowHasNoResult()
{
    // fromUnits(units, scale) stands for units / 10^scale, for example (86425, 3) is 86.425.
    const Decimal max = Decimal::fromUnits(std::numeric_limits<std::int64_t>::max(), 0);
    const Decimal min = Decimal::fromUnits(std::numeric_limits<std::int64_t>::min(), 0);
    // Overflow shows up as an empty result, which tests false.
    QVERIFY(!max.plus(Decimal::fromUnits(1, 0)));
    // The negation of int64's minimum, +9223372036854775808, is one more than int64 can hold.
    QVERIFY(!min.negated());
    QVERIFY(!min.minus(Decimal::fromUnits(1, 0)));
    // Aligning to a finer scale can overflow too.
    QVERIFY(!max.plus(Decimal::fromUnits(1, 2)));
    // The extreme value is still written out in full.
    QCOMPARE(min.toString(), QStringLiteral("-9223372036854775808"));
    // compare works across scales even where aligning max to eighteen decimals would not fit in
    // int64; it still gives the correct sign.
    QVERIFY(max.compare(Decimal::fromUnits(1, 18)) > 0);
    QVERIFY(min.compare(Decimal::fromUnits(1, 18)) < 0);
}

void TestAmountReading::decimalTextAtLeastSomeDecimals_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("twoDecimals");
    // toString(2) pads to at least two decimals but keeps extra ones, as the 86.425 row shows.
    QTest::newRow("whole") << qint64(50) << 0 << "50.00";
    QTest::newRow("one decimal") << qint64(5) << 1 << "0.50";
    QTest::newRow("more decimals kept") << qint64(86425) << 3 << "86.425";
    QTest::newRow("negative cents") << qint64(-7) << 2 << "-0.07";
    // Zero at scale 2 is written without a sign.
    QTest::newRow("negative zero") << qint64(0) << 2 << "0.00";
}

void TestAmountReading::decimalTextAtLeastSomeDecimals()
{
    QFETCH(qint64, units);
    QFETCH(int, scale);
    QFETCH(QString, twoDecimals);
    QCOMPARE(Decimal::fromUnits(units, scale).toString(2), twoDecimals);
}

void TestAmountReading::decimalAsNearestDouble_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("nearest"); // the compiler rounds each literal to the nearest double
    QTest::newRow("cents") << qint64(8642) << 2 << 86.42;
    QTest::newRow("negative cents") << qint64(-7) << 2 << -0.07;
    QTest::newRow("whole") << qint64(1250) << 0 << 1250.0;
    QTest::newRow("smallest") << qint64(1) << 18 << 1e-18;
    // The literal has more significant digits than a double holds, so the expected value is its
    // nearest double.
    QTest::newRow("eighteen decimals") << qint64(123456789012345678) << 18 << 0.123456789012345678;
    // 9007199254740992 is 2^53, the largest unit count up to which every integer is exact in a
    // double.
    QTest::newRow("largest exact units") << qint64(9007199254740992) << 2 << 90071992547409.92;
    // Here the units themselves round on the way to a double, and a division after would round twice.
    QTest::newRow("units beyond 53 bits, cents") << qint64(553468892355352739) << 2 << 5534688923553527.39;
    QTest::newRow("units beyond 53 bits, four decimals") << qint64(316065425454851373) << 4 << 31606542545485.1373;
    // int64's minimum at four decimals is -922337203685477.5808.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << 4 << -922337203685477.5808;
}

void TestAmountReading::decimalAsNearestDouble()
{
    QFETCH(qint64, units);
    QFETCH(int, scale);
    QFETCH(double, nearest);
    const double value = Decimal::fromUnits(units, scale).toDouble();
    // Exactly, not within QCOMPARE's tolerance for doubles.
    QVERIFY2(value == nearest, qPrintable(QString::number(value, 'g', 17)));
}

// This runs without a QApplication, unlike the tests that use QUILLANE_TEST_MAIN.
QTEST_GUILESS_MAIN(TestAmountReading)
#include "tst_amountreading.moc"
