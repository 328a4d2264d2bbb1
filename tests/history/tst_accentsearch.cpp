// The history's search, as people type it: case and accents ignored.
#include "history/HistoryLedger.h"
#include "history/HistoryLoader.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// The scan hands over the folder's pages in batches and addPages takes each one; keepOnly then
// runs once, after the last batch, so the ledger keeps only the pages the scan reported present.
HistoryLedger readFolder(const QString &folder)
{
    HistoryLedger ledger;
    // The callback returns true for every batch and ignores its two int arguments.
    const FolderScan scan = FolderPages::scan(folder, {}, monthFirst(), [&](QVector<FolderPage> pages, int, int) {
        ledger.addPages(std::move(pages));
        return true;
    });
    ledger.keepOnly(scan.present);
    return ledger;
}

// One page whose descriptions are written every way a person writes them.
void writeAccentedPage(const QString &folder)
{
    // All seven rows share one date, so only their descriptions set them apart in the search.
    const QString date = QStringLiteral("3/2/2026");
    savePage(folder + QStringLiteral("/Accents.cbk"),
        pageTexts(QStringLiteral("1000"),
            { { {}, date, QStringLiteral("Café Luna"), QStringLiteral("4.50"), {}, {} },
                { {}, date, QStringLiteral("CAFÉ DU PORT"), QStringLiteral("7"), {}, {} },
                { {}, date, QStringLiteral("Cafe\u0301 Bleu"), QStringLiteral("3"), {}, {} },
                { {}, date, QStringLiteral("Zoë's birthday"), QStringLiteral("25"), {}, {} },
                { {}, date, QStringLiteral("Crème brûlée"), QStringLiteral("6"), {}, {} },
                { {}, date, QStringLiteral("Straße"), QStringLiteral("2"), {}, {} },
                { {}, date, QStringLiteral("Rent"), QStringLiteral("500"), {}, {} } }));
}

} // namespace

class TestAccentSearch : public QObject {
    Q_OBJECT
private slots:
    void caseAndAccentsIgnored_data();
    void caseAndAccentsIgnored();
};

void TestAccentSearch::caseAndAccentsIgnored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    // The expected lists follow the page's row order, because the test compares the found
    // descriptions as an ordered list.
    const QStringList cafes { "Café Luna", "CAFÉ DU PORT", "Cafe\u0301 Bleu" };
    QTest::newRow("plain letters find accented ones") << "cafe" << cafes;
    QTest::newRow("capitals") << "CAFE" << cafes;
    QTest::newRow("accent typed") << "café" << cafes;
    QTest::newRow("capital accent typed") << "CAFÉ" << cafes;
    QTest::newRow("accent typed decomposed") << "cafe\u0301" << cafes;
    QTest::newRow("diaeresis") << "zoe" << QStringList { "Zoë's birthday" };
    QTest::newRow("diaeresis typed") << "ZOË" << QStringList { "Zoë's birthday" };
    QTest::newRow("two accents in a word") << "creme brulee" << QStringList { "Crème brûlée" };
    QTest::newRow("inside a word") << "rulé" << QStringList { "Crème brûlée" };
    QTest::newRow("sharp s as written") << "straße" << QStringList { "Straße" };
    QTest::newRow("no accent letters") << "rent" << QStringList { "Rent" };
    // "cafeteria" is longer than every café word on the page, so no row contains it.
    QTest::newRow("nothing like it") << "cafeteria" << QStringList {};
}

void TestAccentSearch::caseAndAccentsIgnored()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeAccentedPage(dir.path());
    const HistoryLedger ledger = readFolder(dir.path());
    // Seven rows were written, so seven transactions show that no row was lost before the search
    // runs.
    QCOMPARE(ledger.transactionCount(), 7);

    // Only the search text is set in the selection; its other two fields are left empty.
    const HistorySelection selection = ledger.select({ typed, {}, {} });
    QStringList descriptions;
    // Each selected entry must resolve to a transaction, and its description is collected in
    // selection order.
    for (const int entry : selection.entries) {
        const RegisterTransaction *transaction = ledger.transaction(entry);
        QVERIFY(transaction);
        descriptions << transaction->description;
    }
    QCOMPARE(descriptions, found);
    // The selection's count must agree with the rows it lists.
    QCOMPARE(selection.transactionCount, found.size());
}

QUILLANE_TEST_MAIN(TestAccentSearch)
#include "tst_accentsearch.moc"
