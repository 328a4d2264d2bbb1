/*
 * Checks how RegisterGrid numbers the register's fields. Each row's cells get numbers from
 * field(), and cellOfField() maps them back. The starting balance (1) and the headings (200, 220
 * to 225) lie outside every row. previousBalanceField gives the field a row's balance starts from.
 * keyName and fieldName build the Name and Text names from a field number.
 */
#include "fieldfile/RegisterGrid.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QSet>
#include <QtTest>

using namespace quillane;
using Column = RegisterGrid::Column;

class TestRegisterGrid : public QObject {
    Q_OBJECT
private slots:
    void rowFields_data();
    void rowFields();
    void previousBalance_data();
    void previousBalance();
    void everyNumberIsUsedOnce();
    void keyAndFieldNames();
};

void TestRegisterGrid::rowFields_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("fields");
    // The first rows interleave their numbers, e.g. 6 and 8 belong to row 5 while 7 belongs to row
    // 1; from row 7 on each row takes seven consecutive numbers.
    QTest::newRow("row 1") << 1 << QList<int> { 2, 3, 4, 5, 7, 9, 10 };
    QTest::newRow("row 5") << 5 << QList<int> { 6, 8, 11, 16, 18, 21, 26 };
    QTest::newRow("row 6") << 6 << QList<int> { 28, 31, 36, 38, 41, 42, 43 };
    QTest::newRow("row 7") << 7 << QList<int> { 44, 45, 46, 47, 48, 49, 50 };
    QTest::newRow("row 28") << 28 << QList<int> { 191, 192, 193, 194, 195, 196, 197 };
    // Number 200 is the sign heading, so row 29 jumps from 199 to 201.
    QTest::newRow("row 29 skips the sign header") << 29 << QList<int> { 198, 199, 201, 202, 203, 204, 205 };
    QTest::newRow("row 31") << 31 << QList<int> { 213, 214, 215, 216, 217, 218, 219 };
}

void TestRegisterGrid::rowFields()
{
    QFETCH(int, row);
    QFETCH(QList<int>, fields);
    QList<int> actual;
    for (int c = 0; c < RegisterGrid::kColumnCount; ++c)
        actual.append(RegisterGrid::field(row, static_cast<Column>(c)));
    QCOMPARE(actual, fields);
    // The mapping must also work in reverse, giving back the same row and column index for each
    // expected number.
    for (int c = 0; c < RegisterGrid::kColumnCount; ++c) {
        const auto cell = RegisterGrid::cellOfField(fields[c]);
        QVERIFY(cell);
        QCOMPARE(cell->row, row);
        QCOMPARE(static_cast<int>(cell->column), c);
    }
}

void TestRegisterGrid::previousBalance_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    // Row 1 starts from the starting balance; every later row starts from the balance cell of the
    // row before, e.g. row 6's last cell 43 for row 7.
    QTest::newRow("row 1 starts from Text1") << 1 << 1;
    QTest::newRow("row 5 follows row 4") << 5 << 40;
    QTest::newRow("row 7 follows row 6") << 7 << 43;
    QTest::newRow("row 30 follows row 29") << 30 << 205;
}

void TestRegisterGrid::previousBalance()
{
    QFETCH(int, row);
    QFETCH(int, field);
    QCOMPARE(RegisterGrid::previousBalanceField(row), field);
}

void TestRegisterGrid::everyNumberIsUsedOnce()
{
    // Seeding the set with the numbers that lie outside the rows makes any row cell that collides
    // with them fail and print its number.
    QSet<int> used { 1, 200, 220, 221, 222, 223, 224, 225 };
    for (int row = 1; row <= RegisterGrid::kRowCount; ++row)
        for (int c = 0; c < RegisterGrid::kColumnCount; ++c) {
            const int field = RegisterGrid::field(row, static_cast<Column>(c));
            QVERIFY2(!used.contains(field), qPrintable(QString::number(field)));
            used.insert(field);
        }
    // The row cells and the eight fixed fields together must cover exactly kFieldCount numbers,
    // with none left over.
    QCOMPARE(used.size(), RegisterGrid::kFieldCount);
    // Numbers outside the rows map to no cell.
    QVERIFY(!RegisterGrid::cellOfField(200));
    QVERIFY(!RegisterGrid::cellOfField(1));
}

void TestRegisterGrid::keyAndFieldNames()
{
    QCOMPARE(RegisterGrid::keyName(1), QStringLiteral("Name1"));
    QCOMPARE(RegisterGrid::keyName(219), QStringLiteral("Name219"));
    QCOMPARE(RegisterGrid::fieldName(200), QStringLiteral("Text200"));
}

QUILLANE_TEST_MAIN(TestRegisterGrid)
#include "tst_registergrid.moc"
