// Pages without a whole date take their dates from the page they follow:
// the rule itself, and a folder read again as its pages change.
#include "pages/TestPages.h"
#include "common/AmountReading.h"
#include "pages/FolderPages.h"
#include "pages/PageSequence.h"
#include "pages/ReferenceDating.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

Q_DECLARE_METATYPE(QVector<QDate>)

namespace {

// "B 98 96 -": name, starting and last balance, last date ("-": the page
// has no whole date, and the last date is what it was read with earlier).
DatingFigures figuresOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    DatingFigures page;
    page.name = parts.at(0);
    page.startingBalance = readAmount(parts.at(1)).value;
    page.lastBalance = readAmount(parts.at(2)).value;
    page.wantsReference = parts.at(3).startsWith(QLatin1Char('-'));
    page.lastDate = QDate::fromString(parts.at(3).mid(page.wantsReference ? 1 : 0), Qt::ISODate);
    return page;
}

// The last date a page dated by the reference has here: the day after it.
QString datedInTurn(const QVector<DatingFigures> &pages)
{
    QStringList calls;
    dateByReference(pages, [&](int index, QDate reference, DatingFigures &page) {
        calls.append(QStringLiteral("%1<-%2").arg(pages.at(index).name,
                                                   reference.isValid() ? reference.toString(Qt::ISODate) : "none"));
        page.lastDate = reference.isValid() ? reference.addDays(1) : QDate();
        return true;
    });
    return calls.join(QLatin1Char(' '));
}

struct ScannedFolder {
    FolderPages::Known known;
    QHash<QString, FolderPage> pages; // as last handed on, by name
    QStringList read; // the files handed on by the latest scan
};

// A scan as the history makes it, the files read before taken as settled.
void scanAgain(const QString &folder, ScannedFolder &scanned)
{
    scanned.read.clear();
    const FolderScan scan = FolderPages::scan(folder, scanned.known, monthFirst(), [&](QVector<FolderPage> pages, int, int) {
        for (const FolderPage &page : pages) {
            KnownPage known = KnownPage::of(page);
            known.stamp.settled = true;
            scanned.known.insert(page.filePath, known);
            scanned.pages.insert(page.page.name, page);
            scanned.read.append(page.page.name);
        }
        return true;
    });
    scanned.known.removeIf([&](const auto &page) { return !scan.present.contains(page.key()); });
}

} // namespace

class TestReferenceDating : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void folderFollowsItsReference();
};

void TestReferenceDating::rule_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("calls"); // each page dated, in turn, and the date it was given

    const QString a = QStringLiteral("A 100 98 2025-12-27");
    const QString z = QStringLiteral("Z 500 499 2026-08-10");
    QTest::newRow("the page whose last balance it starts at") << QStringList {a, "B 98 96 -", z} << "B<-2025-12-27";
    QTest::newRow("the balance first, wherever the name") << QStringList {a, "B 499 497 -", z} << "B<-2026-08-10";
    QTest::newRow("else the page before it by name") << QStringList {a, "Y 7 5 -", z} << "Y<-2025-12-27";
    QTest::newRow("names with numbers as numbers")
        << QStringList {"Page2 1 1 2026-02-01", "Page10 1 1 2026-10-01", "Page11 7 5 -"} << "Page11<-2026-10-01";
    QTest::newRow("one dated page dates the next") << QStringList {a, "B 98 96 -", "C 96 94 -"}
                                                   << "B<-2025-12-27 C<-2025-12-28";
    // Read with a reference before: not a reference until it is dated again.
    QTest::newRow("an earlier dating does not count") << QStringList {a, "A0 7 5 -", "B 5 7 -2031-01-01"}
                                                       << "A0<-2025-12-27 B<-2025-12-28";
    QTest::newRow("nothing to take a date from") << QStringList {"B 98 96 -", "C 7 5 -"} << "B<-none C<-none";
    QTest::newRow("every page has a date") << QStringList {a, z} << "";
}

void TestReferenceDating::rule()
{
    QFETCH(QStringList, pages);
    QVector<DatingFigures> figures;
    for (const QString &page : pages)
        figures.append(figuresOf(page));
    QTEST(datedInTurn(figures), "calls");
}

// The folder as the history follows it: a page without a year is dated when
// the page it follows arrives, again when that page changes, and is a
// problem again, named with its rows, when the page goes.
void TestReferenceDating::folderFollowsItsReference()
{
    QTemporaryDir dir;
    const QString page3 = dir.filePath(QStringLiteral("Page3.cbk"));
    writeYearlessPage(dir.path(), QStringLiteral("98"));
    ScannedFolder scanned;
    scanAgain(dir.path(), scanned);
    QCOMPARE(scanned.read, QStringList {QStringLiteral("Page3.cbk")});
    QVERIFY(!scanned.known.value(page3).referenceDate.isValid());
    QVERIFY(scanned.known.value(page3).figures.wantsReference);

    const struct {
        std::function<void()> change;
        QStringList read;
        QVector<QDate> dates; // of Page3.cbk
    } steps[] = {
        {[&] { writeYearEndPage(dir.path(), 2025); }, {"Page1.cbk", "Page3.cbk"}, {{2025, 12, 28}, {2026, 1, 3}}},
        {[] {}, {}, {{2025, 12, 28}, {2026, 1, 3}}}, // nothing changed: nothing read
        {[&] { writeSummerPage(dir.path()); }, {"Page2.cbk"}, {{2025, 12, 28}, {2026, 1, 3}}},
        {[&] { writeYearEndPage(dir.path(), 2030); }, {"Page1.cbk", "Page3.cbk"}, {{2030, 12, 28}, {2031, 1, 3}}},
        // The page before it by name now.
        {[&] { QFile::remove(dir.filePath("Page1.cbk")); }, {"Page3.cbk"}, {{2026, 12, 28}, {2027, 1, 3}}},
        {[&] { QFile::remove(dir.filePath("Page2.cbk")); }, {"Page3.cbk"}, {}},
    };
    for (const auto &step : steps) {
        step.change();
        scanAgain(dir.path(), scanned);
        QCOMPARE(scanned.read, step.read);
        const FolderPage &page = scanned.pages.value(QStringLiteral("Page3.cbk"));
        QCOMPARE(datesOf(page.page), step.dates);
        const QString problems = problemTexts(page.problems);
        QCOMPARE(problems.contains(QStringLiteral("Page3.cbk, row 1: the date \"12/28\" has no year")),
                 step.dates.isEmpty());
        QVERIFY2(!problems.contains(QStringLiteral("1970")), qPrintable(problems));

        // An export of the folder reads the page the same.
        const PageSequence exported = PageSequence::scanPaths({dir.path()}, monthFirst());
        QVERIFY(exported.ok());
        int index = 0;
        while (index < exported.pages().size() && exported.pages().at(index).source.name != QLatin1String("Page3.cbk"))
            ++index;
        QString error;
        const PageReading reading = exported.readPage(index, &error);
        QCOMPARE(error, QString());
        QCOMPARE(datesOf(reading.page), step.dates);
        QCOMPARE(problemTexts(reading.problems), problems);
    }
}

QUILLANE_TEST_MAIN(TestReferenceDating)
#include "tst_referencedating.moc"
