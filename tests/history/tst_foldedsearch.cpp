#include "history/FoldedSearch.h"

#include <QtTest>

using namespace quillane;

class TestFoldedSearch : public QObject {
    Q_OBJECT
private slots:
    void findsTextWhateverItsCase_data();
    void findsTextWhateverItsCase();
};

void TestFoldedSearch::findsTextWhateverItsCase_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("same case") << "Dentist" << "Dentist - Dr. Okafor" << true;
    QTest::newRow("other case") << "DENT" << "Dentist - Dr. Okafor" << true;
    QTest::newRow("in the middle") << "okaf" << "Dentist - Dr. Okafor" << true;
    QTest::newRow("at the end") << "FOR" << "Dentist - Dr. Okafor" << true;
    QTest::newRow("not there") << "dentistry" << "Dentist - Dr. Okafor" << false;
    QTest::newRow("longer than the text") << "coffee beans" << "Coffee" << false;
    QTest::newRow("digits and signs") << "#44" << "Shell gas station #4471" << true;
    QTest::newRow("nothing searched") << "" << "Groceries" << true;
    QTest::newRow("empty text") << "g" << "" << false;
    QTest::newRow("accented capital") << "CAFÉ" << "café au lait" << true;
    QTest::newRow("accent is not its letter") << "cafe" << "Café" << false;
    QTest::newRow("capital sharp s") << "straße" << "STRAẞE 5" << true;
    QTest::newRow("final sigma") << "σοφος" << "ΣΟΦΟΣ" << true;
    QTest::newRow("Kelvin sign is K") << "k" << QStringLiteral("\u212A") << true;
    QTest::newRow("letter beyond 16 bits") << QStringLiteral("\U00010428") << QStringLiteral("x\U00010400y") << true;
    QTest::newRow("half of a letter beyond 16 bits") << QStringLiteral("\U00010428") << QStringLiteral("\U00010401") << false;
    // Unicode has no simple folding of the dotted capital I to a plain i.
    QTest::newRow("dotted capital I") << "i" << QStringLiteral("\u0130") << false;
}

void TestFoldedSearch::findsTextWhateverItsCase()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(FoldedSearch(search).isIn(text), found);
    // The same answer as Qt's own search ignoring case, which the history used.
    QCOMPARE(text.contains(search, Qt::CaseInsensitive), found);
}

QTEST_GUILESS_MAIN(TestFoldedSearch)
#include "tst_foldedsearch.moc"
