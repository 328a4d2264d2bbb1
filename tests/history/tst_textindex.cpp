/*
 * Checks that a TextIndex finds, for a folded search, the indices of the items with one text that
 * holds the search. A match must never run across two texts or two items. Each data row is built
 * into an index by indexOf and then queried three ways: find over all items, findAmong over every
 * index, and findAmong over the items that the search's first character found.
 */
#include "history/FoldedText.h"
#include "history/TextIndex.h"

#include <QtTest>

using namespace quillane;

namespace {

// Items separated by "|", an item's texts by "/"; every item has as many.
TextIndex indexOf(const QString &items)
{
    const QStringList split = items.split(QLatin1Char('|'));
    // The texts per item are counted from the first item only. For example, "ab/cd|abcd/" gives 2,
    // so item 1 is "abcd" followed by an empty text, and every later item is expected to split
    // into the same count.
    TextIndex index(int(split.first().count(QLatin1Char('/'))) + 1);
    for (const QString &item : split) {
        // Empty pieces, such as the trailing one in "abcd/", are still added, so each item adds
        // the same number of texts.
        for (const QString &text : item.split(QLatin1Char('/')))
            index.addText(foldedText(text));
    }
    return index;
}

} // namespace

class TestTextIndex : public QObject {
    Q_OBJECT
private slots:
    void findsItemsWhoseTextHoldsTheSearch_data();
    void findsItemsWhoseTextHoldsTheSearch();
};

void TestTextIndex::findsItemsWhoseTextHoldsTheSearch_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QVector<int>>("found");

    QTest::newRow("in one item") << "coffee|dentist|tea" << "dent" << QVector<int>{1};
    QTest::newRow("in several, once each") << "dentist dentist|tea|the dentist" << "dentist" << QVector<int>{0, 2};
    QTest::newRow("never across two items") << "ab|cd" << "bc" << QVector<int>{};
    // "bc" appears in item 0 only across the joint of "ab" and "cd", so only item 1, whose first
    // text is "abcd", is found.
    QTest::newRow("never across an item's two texts") << "ab/cd|abcd/" << "bc" << QVector<int>{1};
    QTest::newRow("in an item's second text") << "Groceries/3101|Rent/3102" << "3102" << QVector<int>{1};
    QTest::newRow("empty texts between") << "/|x/|/x|/" << "x" << QVector<int>{1, 2};
    QTest::newRow("at the very end") << "a|b|xyz" << "yz" << QVector<int>{2};
    QTest::newRow("the whole buffer is not one text") << "aa|aa" << "aaaa" << QVector<int>{};
    QTest::newRow("a search longer than every text") << "abc|def" << "abcdef" << QVector<int>{};
    QTest::newRow("case folded both sides") << "STRAẞE|Café" << "straße" << QVector<int>{0};
    QTest::newRow("nothing searched is every item") << "a|b|c" << "" << QVector<int>{0, 1, 2};
    // Item 0 is "ab" plus an empty text, and item 1 is an empty text plus "b". The search must
    // still find the "b" in each.
    QTest::newRow("a match starting in an empty text's place") << "ab/|/b" << "b" << QVector<int>{0, 1};
}

void TestTextIndex::findsItemsWhoseTextHoldsTheSearch()
{
    QFETCH(QString, items);
    QFETCH(QString, search);
    QFETCH(QVector<int>, found);
    const TextIndex index = indexOf(items);
    // The search is folded the same way as the texts, which is what lets "straße" match "STRAẞE".
    const QByteArray folded = foldedText(search);
    QCOMPARE(index.find(folded), found);
    // Among every item, or among those a part of the search found, the same.
    QVector<int> every(index.itemCount());
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(index.findAmong(folded, every), found);
    // The items holding the first character include every item holding the whole search, so
    // narrowing from them must give the same list. With an empty search, left(1) is empty and the
    // narrowing starts from every item.
    QCOMPARE(index.findAmong(folded, index.find(folded.left(1))), found);
}

QTEST_GUILESS_MAIN(TestTextIndex)
#include "tst_textindex.moc"
