/*
 * Table tests of date reading. readDate takes a text, an order and a locale, and gives a kind
 * (blank, readable, readable only in the other order, without a year, or unreadable), a date, a
 * month and day, and a reason. Further tests check dateOrderOf for several locales, check dateNear
 * choosing the year that puts a month and day nearest a reference date, and check that both forms
 * the register writes in a locale read back to the same day.
 */
#include "pages/DateReading.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QtTest>

using namespace quillane;

// Registered so that these enums can be test columns and QFETCH types.
Q_DECLARE_METATYPE(DateReading::Kind)
Q_DECLARE_METATYPE(DateOrder)

class TestDateReading : public QObject {
    Q_OBJECT
private slots:
    void readsDates_data();
    void readsDates();
    void orderFollowsTheLocale_data();
    void orderFollowsTheLocale();
    void monthAndDayWithoutYear_data();
    void monthAndDayWithoutYear();
    void yearNearestTheReference_data();
    void yearNearestTheReference();
    void readsBackWhatTheRegisterWrites_data();
    void readsBackWhatTheRegisterWrites();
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
    // Text made only of spaces counts as blank, not unreadable.
    QTest::newRow("blank") << "  " << month << "en_US" << Kind::Blank << QDate();
    QTest::newRow("ISO") << "2026-03-01" << day << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("US four-digit year") << "3/1/2026" << month << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    // A two-digit year of 26 reads as 2026, while 99 below reads as 1999.
    QTest::newRow("US two-digit year") << "3/1/26" << month << "en_US" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("day first") << "3/1/2026" << day << "en_GB" << Kind::Readable << QDate(2026, 1, 3);
    QTest::newRow("numeric fallback of en_GB") << "03/01/26" << day << "en_GB" << Kind::Readable << QDate(2026, 1, 3);
    QTest::newRow("German dots") << "01.03.26" << day << "de_DE" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("two-digit year of last century") << "12/31/99" << month << "en_US" << Kind::Readable
                                                    << QDate(1999, 12, 31);
    QTest::newRow("year first with slashes") << "2026/3/1" << month << "ja_JP" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("C locale's numeric form") << "03/01/26" << month << "C" << Kind::Readable << QDate(2026, 3, 1);
    QTest::newRow("C locale's own short date") << "1 Mar 2026" << month << "C" << Kind::Readable << QDate(2026, 3, 1);
    // There is no month 13, so "13/1/2026" reads only day first. The date is still given, but the
    // kind is marked OtherOrder.
    QTest::newRow("reads only day first") << "13/1/2026" << month << "en_US" << Kind::OtherOrder << QDate(2026, 1, 13);
    QTest::newRow("reads only month first") << "1/13/2026" << day << "en_GB" << Kind::OtherOrder << QDate(2026, 1, 13);
    QTest::newRow("3/14/2026 read day first") << "3/14/2026" << day << "C" << Kind::OtherOrder << QDate(2026, 3, 14);
    QTest::newRow("no year") << "3/1" << month << "en_US" << Kind::NoYear << QDate();
    QTest::newRow("no year, dots and a closing dot") << "1.3." << day << "de_DE" << Kind::NoYear << QDate();
    // Without a year, a day that no year has is refused outright, while 2/29 is accepted below.
    QTest::newRow("no year, no such day") << "2/30" << month << "en_US" << Kind::Unreadable << QDate();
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
    // For the kinds that explain themselves, the reason must quote the trimmed text.
    if (kind == DateReading::Kind::OtherOrder || kind == DateReading::Kind::Unreadable)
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
    // C.UTF-8 is the C locale to Qt: its short date "d MMM yyyy" is day
    // first, but the numeric dates written in it are month first.
    QTest::newRow("C") << "C" << DateOrder::MonthFirst;
}

void TestDateReading::orderFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(DateOrder, order);
    QCOMPARE(dateOrderOf(QLocale(locale)), order);
}

void TestDateReading::monthAndDayWithoutYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DateOrder>("order");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("noted");
    QTest::newRow("month first") << "3/1" << DateOrder::MonthFirst << 3 << 1 << false;
    // Day first swaps the parts: "3/1" is 3 January.
    QTest::newRow("day first") << "3/1" << DateOrder::DayFirst << 1 << 3 << false;
    QTest::newRow("late December") << "12/28" << DateOrder::MonthFirst << 12 << 28 << false;
    // "28/12" fails month first but reads day first, so the reason notes the text, as it does for
    // OtherOrder.
    QTest::newRow("reads only day first") << "28/12" << DateOrder::MonthFirst << 12 << 28 << true;
    QTest::newRow("29 February") << "2/29" << DateOrder::MonthFirst << 2 << 29 << false;
    QTest::newRow("dashes") << "12-28" << DateOrder::MonthFirst << 12 << 28 << false;
}

void TestDateReading::monthAndDayWithoutYear()
{
    QFETCH(QString, text);
    QFETCH(DateOrder, order);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, noted);
    // The locale is fixed to en_US here, so only the order varies.
    const DateReading reading = readDate(text, order, QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(reading.kind, DateReading::Kind::NoYear);
    QCOMPARE(reading.month, month);
    QCOMPARE(reading.day, day);
    QCOMPARE(reading.reason.contains(text), noted);
}

void TestDateReading::yearNearestTheReference_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("same year") << 12 << 28 << QDate(2025, 12, 27) << QDate(2025, 12, 28);
    // 1/3 near 2025-12-28 is 6 days ahead in 2026, but almost a year back in 2025, so the year is
    // 2026.
    QTest::newRow("across New Year") << 1 << 3 << QDate(2025, 12, 28) << QDate(2026, 1, 3);
    QTest::newRow("back across New Year") << 12 << 30 << QDate(2026, 1, 2) << QDate(2025, 12, 30);
    QTest::newRow("a late entry stays in its year") << 3 << 5 << QDate(2026, 3, 20) << QDate(2026, 3, 5);
    // 8/1 near 2026-01-02 is 154 days back in 2025, but 211 days ahead in 2026, so the year is
    // 2025.
    QTest::newRow("five months back") << 8 << 1 << QDate(2026, 1, 2) << QDate(2025, 8, 1);
    QTest::newRow("leap day near a leap year") << 2 << 29 << QDate(2028, 1, 15) << QDate(2028, 2, 29);
    // No year near 2026 is expected to have 29 February, so no date comes back.
    QTest::newRow("leap day with no leap year near") << 2 << 29 << QDate(2026, 3, 1) << QDate();
    QTest::newRow("no reference") << 3 << 1 << QDate() << QDate();
}

void TestDateReading::yearNearestTheReference()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, reference);
    QFETCH(QDate, expected);
    // value_or maps an empty result to a null QDate, so the no-date rows compare against QDate().
    QCOMPARE(dateNear(month, day, reference).value_or(QDate()), expected);
}

void TestDateReading::readsBackWhatTheRegisterWrites_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    // 2 March has both parts at 12 or below, so the wrong order would still give a date, just the
    // wrong one. 14 December reads only one way round.
    for (const char *locale : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"}) {
        QTest::addRow("%s, 2 March", locale) << locale << QDate(2026, 3, 2);
        QTest::addRow("%s, 14 December", locale) << locale << QDate(2026, 12, 14);
    }
}

// The register writes the numeric form when its own short date does not fit
// the Date field; both must come back as the day that was written.
void TestDateReading::readsBackWhatTheRegisterWrites()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    const QLocale written(locale);
    // Both forms are tried: the locale's numeric format and its own short date.
    for (const QString &text : {written.toString(date, numericDateFormat(written)),
                                written.toString(date, QLocale::ShortFormat)}) {
        // The order comes from the same locale that wrote the text, as the register does.
        const DateReading reading = readDate(text, dateOrderOf(written), written);
        QVERIFY2(reading.kind == DateReading::Kind::Readable, qPrintable(text + QLatin1Char(' ') + reading.reason));
        QCOMPARE(reading.date, date);
    }
}

QUILLANE_TEST_MAIN(TestDateReading)
#include "tst_datereading.moc"
