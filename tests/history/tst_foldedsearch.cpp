/*
 * Tests FoldedSearch, a substring match that ignores case and, when asked, accents, against tables
 * of search text, text and expected answer. The case table also requires the same answer from
 * QString::contains with Qt::CaseInsensitive, so the default folding must agree with Qt's own case
 * folding row by row. The accent table also requires the same answer from a plain contains on both
 * strings after foldedText with AccentFolding::Ignored, so the matcher and the folding function
 * must agree.
 */
#include "history/FoldedSearch.h"

#include <QtTest>

using namespace quillane;

class TestFoldedSearch : public QObject {
    Q_OBJECT
private slots:
    void findsTextWhateverItsCase_data();
    void findsTextWhateverItsCase();
    void findsTextWhateverItsAccents_data();
    void findsTextWhateverItsAccents();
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
    // An empty search is found in any text, as QString::contains finds it.
    QTest::newRow("nothing searched") << "" << "Groceries" << true;
    // A non-empty search never fits in an empty text.
    QTest::newRow("empty text") << "g" << "" << false;
    QTest::newRow("accented capital") << "CAFÉ" << "café au lait" << true;
    // Without AccentFolding::Ignored, é and e stay different letters even though case is ignored.
    QTest::newRow("accent is not its letter") << "cafe" << "Café" << false;
    // The capital sharp s U+1E9E folds to ß, so the lower-case search finds the capital word.
    QTest::newRow("capital sharp s") << "straße" << "STRAẞE 5" << true;
    // The final ς at the end of the search and each capital Σ in the text all fold to σ, so the
    // two match.
    QTest::newRow("final sigma") << "σοφος" << "ΣΟΦΟΣ" << true;
    // U+212A, the Kelvin sign, folds to a plain k.
    QTest::newRow("Kelvin sign is K") << "k" << QStringLiteral("\u212A") << true;
    // Both letters lie outside the 16-bit range and are stored as surrogate pairs; the match must
    // fold whole code points, not single QChars.
    QTest::newRow("letter beyond 16 bits") << QStringLiteral("\U00010428") << QStringLiteral("x\U00010400y") << true;
    // U+10428 and U+10401 share the same high surrogate but are different letters, so a match on
    // half a pair must not count.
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

void TestFoldedSearch::findsTextWhateverItsAccents_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("plain letters find accented ones") << "cafe" << "Café au lait" << true;
    QTest::newRow("accented letters find plain ones") << "CAFÉ" << "cafe" << true;
    QTest::newRow("another accent on the same letter") << "crème" << "CRÉME" << true;
    QTest::newRow("typed as letter and combining mark") << QStringLiteral("cafe\u0301") << "CAFÉ" << true;
    QTest::newRow("a tilde") << "pena" << "Peña Nieto" << true;
    QTest::newRow("a cedilla") << "FACADE" << "façade" << true;
    QTest::newRow("Greek with breathing and accent") << "οδυσσευς" << "Ὀδυσσεύς" << true;
    // ø has no decomposition into o plus a mark, so ignoring accents leaves it apart from o.
    QTest::newRow("a letter of its own is not its look-alike") << "o" << "ø" << false;
    // The extra s still has to be there; folding the accent does not loosen the rest of the match.
    QTest::newRow("still a different word") << "cafes" << "Café" << false;
    // Ignoring accents removes the lone mark and leaves an empty search, which every text
    // contains.
    QTest::newRow("a mark alone finds everything") << QStringLiteral("\u0301") << "abc" << true;
    QTest::newRow("letter beyond 16 bits, case folded") << QStringLiteral("\U00010428") << QStringLiteral("x\U00010400y")
                                                        << true;
}

void TestFoldedSearch::findsTextWhateverItsAccents()
{
    QFETCH(QString, search);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(FoldedSearch(search, AccentFolding::Ignored).isIn(text), found);
    // Folded once, searched as bytes: the same answer.
    QCOMPARE(foldedText(text, AccentFolding::Ignored).contains(foldedText(search, AccentFolding::Ignored)), found);
}

QTEST_GUILESS_MAIN(TestFoldedSearch)
#include "tst_foldedsearch.moc"
