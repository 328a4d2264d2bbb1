#include "pages/DateReading.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QtTest>

using namespace quillane;

Q_DECLARE_METATYPE(DateReading::Kind)
Q_DECLARE_METATYPE(DateOrder)

class TestDateReading : public QObject {
    Q_OBJECT
private slots:
    void readsDates_data();
    void readsDates();
    void orderFollowsTheLocale_data();
    void orderFollowsTheLocale();
};

void TestDateReading::readsDates_data()
{
    using Kind = DateReading::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<DateOrder>("order");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDate>("date");

    const DateOrder month = DateOrder::MonthFirst;
    const DateOrder day = DateOrder::DayFirst;
    QTest::newRow("blank") << "  " << month << "en_US" << Kind::Blank << QDate();
    QTest::newRow("ISO") << "2026-03-01" << day << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("US four-digit year") << "3/1/2026" << month << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("US two-digit year") << "3/1/26" << month << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("day first") << "3/1/2026" << day << "en_GB" << Kind::Readable << QDate(2026, 1, 3);
    QTest::newRow("numeric fallback of en_GB") << "03/01/26" << day << "en_GB" << Kind::Readable << QDate(2026, 1, 3);
    QTest::newRow("German dots") << "01.03.26" << day << "de_DE" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("two-digit year of last century") << "12/31/99" << month << "en_US" << Kind::Readable
                                                    << QDate(1999, 12, 31);
    QTest::newRow("year first with slashes") << "2026/3/1" << month << "ja_JP" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("C locale's numeric form") << "03/01/26" << month << "C" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("C locale's own short date") << "1 Mar 2026" << month << "C" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("reads only day first") << "13/1/2026" << month << "en_US" << Kind::Ambiguous << QDate();
    QTest::newRow("reads only month first") << "1/13/2026" << day << "en_GB" << Kind::Ambiguous << QDate();
    QTest::newRow("no such day either way") << "31/31/2026" << month << "en_US" << Kind::Unreadable << QDate();
    QTest::newRow("February 30") << "2/30/2026" << month << "en_US" << Kind::Unreadable << QDate();
    QTest::newRow("words") << "next Tuesday" << month << "en_US" << Kind::Unreadable << QDate();
    QTest::newRow("three-digit year") << "3/1/202" << month << "en_US" << Kind::Unreadable << QDate();
    QTest::newRow("mixed separators") << "3/1-2026" << month << "en_US" << Kind::Unreadable << QDate();
}

void TestDateReading::readsDates()
{
    QFETCH(QString, text);
    QFETCH(DateOrder, order);
    QFETCH(QString, locale);
    QFETCH(DateReading::Kind, kind);
    QFETCH(QDate, date);
    const DateReading reading = readDate(text, order, QLocale(locale));
    QCOMPARE(reading.kind, kind);
    QCOMPARE(reading.date, date);
    if (kind == DateReading::Kind::Ambiguous || kind == DateReading::Kind::Unreadable)
        QVERIFY2(reading.reason.contains(text.trimmed()), qPrintable(reading.reason));
}

void TestDateReading::orderFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<DateOrder>("order");
    QTest::newRow("en_US") << "en_US" << DateOrder::MonthFirst;
    QTest::newRow("en_GB") << "en_GB" << DateOrder::DayFirst;
    QTest::newRow("de_DE") << "de_DE" << DateOrder::DayFirst;
    QTest::newRow("fr_FR") << "fr_FR" << DateOrder::DayFirst;
}

void TestDateReading::orderFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(DateOrder, order);
    QCOMPARE(dateOrderOf(QLocale(locale)), order);
}

QUILLANE_TEST_MAIN(TestDateReading)
#include "tst_datereading.moc"
