// How long each register field may be, and the largest page file that follows.
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "fieldfile/RegisterGrid.h"
#include "support/TestEnvironment.h"

#include <QtTest>

using namespace quillane;

namespace {

using Column = RegisterGrid::Column;

// A page with every field filled to its limit with one character.
NamedFieldSet fullPage(QChar filler, int extraInField = 0, int field = 0)
{
    // Fields run from 1 to kFieldCount, so the default field 0 matches none and every text is
    // exactly at its limit; only the named field gets extraInField more characters.
    NamedFieldSet set;
    for (int f = 1; f <= RegisterGrid::kFieldCount; ++f)
        set.write(RegisterGrid::keyName(f),
            QString(RegisterFieldLimits::maximumLength(f) + (f == field ? extraInField : 0), filler));
    return set;
}

} // namespace

// Three data-driven checks: the limit of sample fields, the encoded size of a full page against
// the computed bound, and the message naming the first field over its limit.
class TestRegisterFieldLimits : public QObject {
    Q_OBJECT
private slots:
    void limits_data();
    void limits();
    void largestPageIsExactlyTheBound_data();
    void largestPageIsExactlyTheBound();
    void overlongFieldIsNamed_data();
    void overlongFieldIsNamed();
};

void TestRegisterFieldLimits::limits_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("limit");

    QTest::newRow("starting balance") << 1 << 32;
    QTest::newRow("row 1 check number") << RegisterGrid::field(1, Column::CheckNo) << 16;
    QTest::newRow("row 5 date") << RegisterGrid::field(5, Column::Date) << 40;
    QTest::newRow("row 6 description") << RegisterGrid::field(6, Column::Description) << 300;
    // Row 29's cells are numbered around 200, so this checks that a neighbouring row cell does not
    // get the heading limit.
    QTest::newRow("row 29 payment (next to the gap at 200)") << RegisterGrid::field(29, Column::Payment) << 32;
    QTest::newRow("row 31 deposit") << RegisterGrid::field(31, Column::Deposit) << 32;
    QTest::newRow("row 2 sign") << RegisterGrid::field(2, Column::Sign) << 8;
    QTest::newRow("row 31 balance") << RegisterGrid::field(31, Column::Balance) << 32;
    QTest::newRow("sign heading (multi-line)") << 200 << 2000;
    QTest::newRow("balance heading (one line)") << 220 << 100;
    QTest::newRow("description heading (multi-line)") << 223 << 2000;
    QTest::newRow("check number heading (multi-line)") << 225 << 2000;
}

void TestRegisterFieldLimits::limits()
{
    QFETCH(int, field);
    QFETCH(int, limit);
    QCOMPARE(RegisterFieldLimits::maximumLength(field), limit);
}

void TestRegisterFieldLimits::largestPageIsExactlyTheBound_data()
{
    QTest::addColumn<QChar>("filler");
    QTest::addColumn<bool>("atTheBound");
    // No single UTF-16 unit takes more than three bytes of UTF-8, so only this filler can reach
    // the bound; 'x' takes one byte and U+00E9 takes two.
    QTest::newRow("three bytes of UTF-8 each (the most)") << QChar(0x20AC) << true;
    QTest::newRow("one byte each") << QChar('x') << false;
    QTest::newRow("two bytes each") << QChar(0xE9) << false;
}

void TestRegisterFieldLimits::largestPageIsExactlyTheBound()
{
    QFETCH(QChar, filler);
    QFETCH(bool, atTheBound);
    // Worked out: 3 × 26,392 = 79,176; 79,176 + 1,467 + 1,800 + 4 + 12 = 82,459 bytes.
    const qint64 bound = RegisterFieldLimits::largestPageFileSize();
    // 26,392 characters of fields, 1,467 bytes of keys, 8 bytes of lengths
    // a field, the count and the header.
    QCOMPARE(bound, qint64(3 * 26392 + 1467 + 8 * 225 + 4 + 12));
    const qint64 size = FieldFileFormat::encode(fullPage(filler)).size();
    // The size equals the bound only for the three-byte filler, and no filler may exceed it.
    QCOMPARE(size == bound, atTheBound);
    QVERIFY(size <= bound);
    // A surrogate pair is two units and four bytes: less than three bytes a unit.
    QVERIFY(FieldFileFormat::encode(fullPage(QChar(0xD83D))).size() <= bound);
}

void TestRegisterFieldLimits::overlongFieldIsNamed_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("text");

    // With no extra characters every field is at its limit, so firstOverlongField must find
    // nothing.
    QTest::newRow("none over") << RegisterGrid::field(3, Column::Description) << 0 << QString();
    QTest::newRow("description one over")
        << RegisterGrid::field(3, Column::Description) << 1
        << "row 3's description is 301 characters long; a page holds at most 300 there";
    // 32 + 968 = 1,000 characters; the message groups thousands with a comma.
    QTest::newRow("starting balance") << 1 << 968 << "the starting balance is 1,000 characters long; a page holds at most 32 there";
    // 2,000 + 8,000 = 10,000; a heading belongs to no row, so the message names it by its Text
    // name.
    QTest::newRow("heading") << 224 << 8000 << "the heading Text224 is 10,000 characters long; a page holds at most 2,000 there";
    QTest::newRow("last row's sign") << RegisterGrid::field(31, Column::Sign) << 1
                                     << "row 31's sign is 9 characters long; a page holds at most 8 there";
}

void TestRegisterFieldLimits::overlongFieldIsNamed()
{
    QFETCH(int, field);
    QFETCH(int, extra);
    QFETCH(QString, text);
    // Every field is filled to its limit with '7', and only `field` is lengthened, so it is the
    // only candidate for the first overlong field.
    const NamedFieldSet set = fullPage(QChar('7'), extra, field);
    // The result is dereferenced without a check because fullPage writes every key; texts[i] holds
    // field i + 1.
    const QStringList texts = *set.readEach(RegisterGrid::keyNames());
    const std::optional<int> found = RegisterFieldLimits::firstOverlongField(texts);
    QCOMPARE(found.has_value(), extra > 0);
    if (found) {
        QCOMPARE(*found, field);
        // The field list is indexed from 0 while field numbers start at 1, hence field - 1.
        QCOMPARE(RegisterFieldLimits::overlongText(*found, texts.at(field - 1).size()), text);
    }
}

QUILLANE_TEST_MAIN(TestRegisterFieldLimits)
#include "tst_registerfieldlimits.moc"
