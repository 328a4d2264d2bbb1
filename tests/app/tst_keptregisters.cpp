// Pages kept the way people keep a register (dates without a year across New
// Year, a late entry, pages that overlap, thousands commas, a row with both
// amounts, a page with no whole date) exported by `quillane export` as a child
// process under the locales a desktop runs in, and read by hledger and ledger.
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane::test;

namespace {

const QString kProgram = QStringLiteral(QUILLANE_EXECUTABLE);

// A date as the person wrote it: month and day in the locale's order, the
// year only when given.
QString written(bool dayFirst, int month, int day, int year = 0)
{
    QString text = dayFirst ? QStringLiteral("%1/%2").arg(day).arg(month) : QStringLiteral("%1/%2").arg(month).arg(day);
    if (year > 0)
        text += QStringLiteral("/%1").arg(year);
    return text;
}

} // namespace

class TestKeptRegisters : public QObject {
    Q_OBJECT
private slots:
    void journalHoldsInDateOrder_data();
    void journalHoldsInDateOrder();
};

void TestKeptRegisters::journalHoldsInDateOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("dayFirst"); // how people in that locale write dates
    QTest::newRow("C.UTF-8") << "C.UTF-8" << false;
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << false;
    QTest::newRow("en_GB.UTF-8") << "en_GB.UTF-8" << true;
}

void TestKeptRegisters::journalHoldsInDateOrder()
{
    QFETCH(QString, locale);
    QFETCH(bool, dayFirst);
    QTemporaryDir dir;
    const QString pages = dir.filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(pages));
    // 2,000.00 - 45.10 + 1,250.00 - 10 + 25.50 - 20 - 12.40 = 3,188.00
    savePage(QDir(pages).filePath(QStringLiteral("OldPage1.cbk")),
             pageTexts(QStringLiteral("2,000.00"),
                       {{QStringLiteral("101"), written(dayFirst, 12, 20, 2025), QStringLiteral("Groceries"),
                         QStringLiteral("45.10"), {}, {}},
                        {{}, written(dayFirst, 12, 28), QStringLiteral("Pay"), {}, QStringLiteral("1,250.00"), {}},
                        {{}, written(dayFirst, 1, 3), QStringLiteral("Swap"), QStringLiteral("10"), QStringLiteral("25.50"), {}},
                        {{}, written(dayFirst, 1, 9), QStringLiteral("Café"), QStringLiteral("20"), {}, {}},
                        {{}, written(dayFirst, 1, 5), QStringLiteral("Pharmacy, late"), QStringLiteral("12.40"), {}, {}}}));
    // Starts before OldPage1 ends. Row 3 is written month first whatever
    // the locale: read day first it is no date, so it is read month first.
    // 3,188.00 - 30 - 15 - 3 = 3,140.00
    savePage(QDir(pages).filePath(QStringLiteral("OldPage2.cbk")),
             pageTexts(QStringLiteral("3,188.00"),
                       {{{}, written(dayFirst, 1, 7), QStringLiteral("Fuel"), QStringLiteral("30"), {}, {}},
                        {{}, written(dayFirst, 1, 15, 2026), QStringLiteral("Book"), QStringLiteral("15"), {}, {}},
                        {{}, QStringLiteral("1/16/2026"), QStringLiteral("Stamps"), QStringLiteral("3"), {}, {}},
                        {{}, {}, QStringLiteral("call the bank"), {}, {}, {}}}));
    // No whole date: the year comes from OldPage2, where it starts.
    // 3,140.00 + 500 - 60 = 3,580.00
    savePage(QDir(pages).filePath(QStringLiteral("CurrentPage.cbk")),
             pageTexts(QStringLiteral("3140.00"), {{{}, written(dayFirst, 2, 1), QStringLiteral("Pay"), {}, QStringLiteral("500"), {}},
                                                   {{}, {}, QStringLiteral("Gas"), QStringLiteral("60"), {}, {}}}));

    const QString journal = dir.filePath(QStringLiteral("kept.journal"));
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("journal"),
                                     QStringLiteral("--output"), journal, pages},
                                    {}, {QStringLiteral("LC_ALL=") + locale, QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    QVERIFY2(run.started, qPrintable(kProgram));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QVERIFY2(err.contains(QStringLiteral("OldPage1.cbk, row 5: the date 2026-01-05 is earlier than the row above (2026-01-09)")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("OldPage1.cbk: its rows run to 2026-01-09, but OldPage2.cbk, which follows it, "
                                         "has rows from 2026-01-07")),
             qPrintable(err));
    QCOMPARE(err.contains(QStringLiteral("OldPage2.cbk, row 3: the date \"1/16/2026\" reads only month first: read as 2026-01-16")),
             dayFirst);
    QVERIFY2(!err.contains(QStringLiteral("has no year")), qPrintable(err));

    QFile file(journal);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *entry : {"2025-12-20 (101) Groceries", "2025-12-28 Pay", "2026-01-03 Swap",
                              "2026-01-05 Pharmacy, late", "2026-01-16 Stamps", "2026-02-01 Pay", "2026-02-01 Gas"})
        QVERIFY2(text.contains(QString::fromUtf8(entry)), entry);
    QVERIFY(!text.contains(QStringLiteral("1970-")));

    const QStringList utf8 {QStringLiteral("LC_ALL=C.UTF-8")};
    const ReaderRun check = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("check")}, {}, utf8);
    QVERIFY2(check.exitCode == 0, qPrintable(check.describe(QStringLiteral("hledger check"))));
    const ReaderRun hledger = runReader(
        QStringLiteral("hledger"), {QStringLiteral("-f"), journal, QStringLiteral("bal"), QStringLiteral("assets:checking")}, {}, utf8);
    QVERIFY2(hledger.exitCode == 0, qPrintable(hledger.describe(QStringLiteral("hledger bal"))));
    QVERIFY2(balanceIn(hledger.out, QStringLiteral("assets:checking")) == QLatin1String("3580.00"), hledger.out.constData());
    const ReaderRun ledger = runReader(QStringLiteral("ledger"),
                                       {QStringLiteral("-f"), journal, QStringLiteral("--pedantic"), QStringLiteral("bal"),
                                        QStringLiteral("assets:checking")},
                                       {}, utf8);
    QVERIFY2(ledger.exitCode == 0, qPrintable(ledger.describe(QStringLiteral("ledger --pedantic bal"))));
    QVERIFY2(balanceIn(ledger.out, QStringLiteral("assets:checking")) == QLatin1String("3580.00"), ledger.out.constData());
    // The final balance is asserted, so the readers above proved it.
    QVERIFY2(text.contains(QStringLiteral("= 3,580.00")) || text.contains(QStringLiteral("= 3580.00")), qPrintable(text));
}

QUILLANE_TEST_MAIN(TestKeptRegisters)
#include "tst_keptregisters.moc"
