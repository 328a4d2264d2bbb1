/*
 * Tests NamedFieldSet in memory and its byte form as checked by FieldFileFormat. The in-memory
 * cases cover how write replaces values, how lookups work, and readEach needing every key. The
 * byte-form cases cover round trips of awkward strings, bytes after the payload being ignored, and
 * refusal of malformed input. The helpers build the byte form by hand, as these tests lay it out:
 * a header of the 4-byte magic, a big-endian version word and a payload-length word, then a
 * payload of a pair count and pairs. Each key and each value in a pair is prefixed by its length
 * word, so each row can break exactly one length or count.
 */
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/NamedFieldSet.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using namespace quillane;

namespace {

NamedFieldSet setOf(std::initializer_list<std::pair<QString, QString>> pairs)
{
    NamedFieldSet set;
    for (const auto &[key, value] : pairs)
        set.write(key, value);
    return set;
}

// qToBigEndian stores the most significant byte first, so word(1) is three zero bytes followed by
// 1.
QByteArray word(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The version defaults to the current one, and the payload length is taken as given, so callers
// can state a length that does not match the payload.
QByteArray header(quint32 payloadLength, quint32 version = FieldFileFormat::kVersion)
{
    return QByteArray(FieldFileFormat::kMagic, 4) + word(version) + word(payloadLength);
}

QByteArray withHeader(const QByteArray &payload)
{
    return header(quint32(payload.size())) + payload;
}

QByteArray pair(const QByteArray &key, const QByteArray &value)
{
    // For example, pair("Name1", "value") is 4 + 5 + 4 + 5 = 18 bytes.
    return word(quint32(key.size())) + key + word(quint32(value.size())) + value;
}

} // namespace

class TestNamedFieldSet : public QObject {
    Q_OBJECT
private slots:
    void writeReplacesAndEmptyValueIsPresent();
    void readEachNeedsEveryKey();
    void roundTripKeepsEveryCharacter_data();
    void roundTripKeepsEveryCharacter();
    void bytesAfterTheValueAreIgnored();
    void foreignBytesAreNotASet_data();
    void foreignBytesAreNotASet();
    void everyCutOfAValidFormFails();
};

void TestNamedFieldSet::writeReplacesAndEmptyValueIsPresent()
{
    NamedFieldSet set;
    set.write("Name1", "first");
    set.write("Name1", "second");
    set.write("Name2", "");
    // Writing Name1 twice keeps a single entry, so the size is 2, not 3.
    QCOMPARE(set.size(), 2);
    QCOMPARE(set.read("Name1"), std::optional<QString>("second"));
    QCOMPARE(set.read("Name2"), std::optional<QString>(""));
    // Lookup is case-sensitive: name1 is not Name1.
    QVERIFY(!set.read("name1"));
    QVERIFY(!set.read("Name3"));
}

void TestNamedFieldSet::readEachNeedsEveryKey()
{
    const NamedFieldSet set = setOf({ { "Name1", "a" }, { "Name2", "" }, { "Name3", "c" } });
    // Values come back in the order of the keys asked for, not the order in which they were
    // written.
    QCOMPARE(set.readEach({ "Name3", "Name1", "Name2" }), std::optional<QStringList>({ "c", "a", "" }));
    // One missing key out of four gives no list at all, not a partial list.
    QVERIFY(!set.readEach({ "Name1", "Name2", "Name3", "Name4" }));
    QCOMPARE(NamedFieldSet::nameKey(225), QString("Name225"));
}

void TestNamedFieldSet::roundTripKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("CR LF header text") << QString(" Chk.\r\n No.\r\n");
    QTest::newRow("leading blanks") << (QString(44, ' ') + "\r\n" + QString(9, ' ')
        + "Description of Transaction\r\n");
    QTest::newRow("empty") << QString("");
    QTest::newRow("lone CR and LF") << QString("a\rb\nc");
    // Includes characters outside the Basic Multilingual Plane, stored in a QString as surrogate
    // pairs.
    QTest::newRow("non-ASCII") << QString::fromUtf8("Café – 100 € 😀");
    QTest::newRow("leading byte-order mark") << (QChar(0xFEFF) + QString("x"));
    QTest::newRow("embedded NUL") << QString::fromUtf8("a\0b", 3);
    QTest::newRow("long") << QString(100000, 'x');
}

void TestNamedFieldSet::roundTripKeepsEveryCharacter()
{
    QFETCH(QString, value);
    const NamedFieldSet set
        = setOf({ { "Name1", value }, { "Name2", "other" }, { QString::fromUtf8("Schlüssel"), value } });
    const std::optional<NamedFieldSet> back = NamedFieldSet::fromBytes(set.toBytes());
    QVERIFY(back);
    QCOMPARE(*back, set);
    QCOMPARE(back->read("Name1"), std::optional<QString>(value));
}

void TestNamedFieldSet::bytesAfterTheValueAreIgnored()
{
    const NamedFieldSet small = setOf({ { "Name1", "kept" } });
    const QByteArray large = setOf({ { "Name1", "old" }, { "Name2", "old" }, { "Name3", "old" } }).toBytes();
    // Mimics a short set written over a longer file: the small form is followed by the tail of the
    // large form that lies beyond the small form's length.
    const QByteArray overwritten = small.toBytes() + large.mid(small.toBytes().size());
    QCOMPARE(NamedFieldSet::fromBytes(overwritten), std::optional<NamedFieldSet>(small));
    // Bytes beyond the declared payload are ignored; compare the row "bytes left inside the
    // payload", where extra bytes inside the declared length are refused.
    QCOMPARE(NamedFieldSet::fromBytes(small.toBytes() + "garbage"), std::optional<NamedFieldSet>(small));
}

void TestNamedFieldSet::foreignBytesAreNotASet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(4096, '\0');
    QRandomGenerator generator(42);
    for (char &c : random)
        c = char(generator.bounded(256));

    const QByteArray onePair = pair("Name1", "value");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text file") << QByteArray("Name1=100\r\nName2=Groceries\r\n");
    QTest::newRow("random bytes") << random;
    // Only the first four bytes of an otherwise valid form are replaced.
    QTest::newRow("wrong magic") << ("QNFX" + withHeader(word(1) + onePair).mid(4));
    QTest::newRow("unknown version") << header(quint32(4 + onePair.size()), 2) + word(1) + onePair;
    QTest::newRow("payload length beyond the end") << header(0xFFFFFFF0u) + word(1) + onePair;
    QTest::newRow("pair count beyond the payload") << withHeader(word(0x7FFFFFFF) + onePair);
    // A count of 2 with only one pair present.
    QTest::newRow("pair count one too many") << withHeader(word(2) + onePair);
    QTest::newRow("key length beyond the payload")
        << withHeader(word(1) + word(0xFFFFFFFFu) + "Name1" + word(0));
    QTest::newRow("value length beyond the payload")
        << withHeader(word(1) + word(5) + "Name1" + word(0x7FFFFFFF));
    QTest::newRow("bytes left inside the payload") << withHeader(word(1) + onePair + "x");
    // The payload is 3 bytes, too short to hold even the 4-byte pair count.
    QTest::newRow("payload too short for the count") << withHeader(word(1).left(3));
    // Two identical pairs must be refused, not merged.
    QTest::newRow("duplicate key") << withHeader(word(2) + onePair + onePair);
    QTest::newRow("malformed UTF-8 value") << withHeader(word(1) + pair("Name1", "\xC3\x28"));
    QTest::newRow("UTF-8 cut inside a character") << withHeader(word(1) + pair("Name1", "\xE2\x82"));
}

void TestNamedFieldSet::foreignBytesAreNotASet()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!FieldFileFormat::decode(bytes, &error));
    // Every refusal must also set a non-empty reason.
    QVERIFY(!error.isEmpty());
}

void TestNamedFieldSet::everyCutOfAValidFormFails()
{
    const QByteArray bytes
        = setOf({ { "Name1", "100" }, { "Name2", " Chk.\r\n" }, { "Name3", "" } }).toBytes();
    // Each prefix from 0 to size - 1 bytes must fail, since the length words in the header and
    // pairs reach past any cut; only the full form decodes.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        QVERIFY2(!NamedFieldSet::fromBytes(bytes.left(length)), qPrintable(QString::number(length)));
    QVERIFY(NamedFieldSet::fromBytes(bytes));
}

QUILLANE_TEST_MAIN(TestNamedFieldSet)
#include "tst_namedfieldset.moc"
