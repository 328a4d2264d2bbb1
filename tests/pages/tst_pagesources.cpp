// Which pages a list of files and folders names.
#include "pages/PageSequence.h"
#include "pages/PageSources.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

// Checks that collectPageSources gives one source per file, however often or however the file is
// named, and that a copy is a separate page.
class TestPageSources : public QObject {
    Q_OBJECT
private slots:
    void aPageNamedTwiceIsReadOnce_data();
    void aPageNamedTwiceIsReadOnce();
    void twoCopiesOfAPageAreTwoPages();
};

void TestPageSources::aPageNamedTwiceIsReadOnce_data()
{
    // Paths relative to the folder; "." is the folder itself.
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("folder, then a page in it") << QStringList { ".", "OldPage1.cbk" };
    QTest::newRow("a page, then its folder") << QStringList { "OldPage2.cbk", "." };
    QTest::newRow("the folder twice") << QStringList { ".", "." };
    // This path passes through the sub folder created in the test, so it only resolves once that
    // folder exists.
    QTest::newRow("a page by another spelling") << QStringList { ".", "./sub/../OldPage1.cbk" };
    // The link is made in a folder outside the page folder, so the folder scan cannot find it as a
    // page of its own.
    QTest::newRow("a link to a page of the folder") << QStringList { ".", "link.cbk" };
    QTest::newRow("every page twice") << QStringList { "OldPage1.cbk", "OldPage2.cbk", "Empty.cbk", ".", "OldPage1.cbk" };
}

void TestPageSources::aPageNamedTwiceIsReadOnce()
{
    QFETCH(QStringList, paths);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestFolder folder = writeChainedPages(dir.path());
    // A sibling of the temporary folder. QTemporaryDir does not remove it, so the test deletes it
    // itself.
    const QString outside = dir.path() + "-links";
    QVERIFY(QDir().mkpath(outside + "/sub"));
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    QVERIFY(QFile::link(dir.filePath("OldPage1.cbk"), outside + "/link.cbk"));

    QStringList named;
    for (const QString &path : paths)
        named << (path == "link.cbk" ? outside + "/link.cbk" : dir.filePath(path));
    const PageSourceList sources = collectPageSources(named);
    // Removed once the sources are collected, so that the later scan cannot depend on the link.
    QDir(outside).removeRecursively();
    QCOMPARE(sources.error, QString());
    QStringList names;
    for (const PageSource &source : sources.sources)
        names << source.name;
    names.sort();
    QStringList expected = folder.pageNames;
    expected.sort();
    // After sorting, each page of the folder appears exactly once, with nothing extra.
    QCOMPARE(names, expected);

    const PageSequence history = PageSequence::scan(sources.sources, monthFirst());
    QVERIFY(history.ok());
    // No chain break and the right final balance show that no page was counted twice.
    QCOMPARE(history.chainBreaks().size(), 0);
    QCOMPARE(history.pages().last().lastBalance.toString(2), folder.finalBalance);
}

void TestPageSources::twoCopiesOfAPageAreTwoPages()
{
    // Only the same file is one page; a copy is a page of its own.
    QTemporaryDir dir;
    writeChainedPages(dir.path());
    // The copy has the same contents as OldPage1.cbk, but it is a different file.
    QVERIFY(QFile::copy(dir.filePath("OldPage1.cbk"), dir.filePath("Copy.cbk")));
    const PageSourceList sources = collectPageSources({ dir.path(), dir.filePath("Copy.cbk") });
    QCOMPARE(sources.error, QString());
    QStringList names;
    for (const PageSource &source : sources.sources)
        names << source.name;
    QCOMPARE(names.count("Copy.cbk"), 1);
    QCOMPARE(names.count("OldPage1.cbk"), 1);
    // Four sources: the three pages from writeChainedPages plus the copy, which is named twice but
    // taken once.
    QCOMPARE(names.size(), 4);
}

QUILLANE_TEST_MAIN(TestPageSources)
#include "tst_pagesources.moc"
