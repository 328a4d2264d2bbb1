// Page files as they can come from outside: larger than any page, with a
// field longer than a page holds, with fields to quote, or swapped for a pipe.
#include "pages/TestPages.h"
#include "fieldfile/FieldFileFormat.h"
#include "fieldfile/RegisterFieldLimits.h"
#include "fieldfile/RegisterGrid.h"
#include "pages/FolderPages.h"
#include "pages/PageSequence.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

using Column = RegisterGrid::Column;

// Starts from a one-row page (check 7, payment 10, balance from 100) and overwrites the one field
// given, counted from 1.
QStringList textsWith(int field, const QString &text)
{
    QStringList texts = pageTexts(QStringLiteral("100"),
        {{QStringLiteral("7"), QStringLiteral("3/1/2026"), QStringLiteral("Shop"), QStringLiteral("10"), {}, {}}});
    texts[field - 1] = text;
    return texts;
}

// Encodes in memory rather than saving, so a test can append bytes or write fields past their
// limits straight to disk.
QByteArray pageBytes(const QStringList &texts)
{
    NamedFieldSet set;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        set.write(RegisterGrid::keyName(field), texts.at(field - 1));
    return FieldFileFormat::encode(set);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The whole buffer must be written, or the size checked by the test would be off.
    QCOMPARE(file.write(bytes), bytes.size());
}

QString bytesText(qint64 bytes)
{
    // Grouped in the en_US style, so 5000 prints as "5,000 bytes", like the messages being
    // compared.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(bytes) + QStringLiteral(" bytes");
}

} // namespace

class TestPageFileBounds : public QObject {
    Q_OBJECT
private slots:
    void pageBeyondWhatThePageHoldsIsRefused_data();
    void pageBeyondWhatThePageHoldsIsRefused();
    void largestPageIsRead();
    void problemLinesQuoteAnExcerpt_data();
    void problemLinesQuoteAnExcerpt();
    void scanStopsBetweenFiles();
    void aPipeSwappedInNeverHoldsTheReading_data();
    void aPipeSwappedInNeverHoldsTheReading();
};

void TestPageFileBounds::pageBeyondWhatThePageHoldsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // after "<path>: "

    const QString bound = bytesText(RegisterFieldLimits::largestPageFileSize());
    const QByteArray small = pageBytes(textsWith(2, QStringLiteral("7")));
    QByteArray padded = small;
    // Zero bytes after a valid page bring the file to exactly one byte past largestPageFileSize,
    // so size alone refuses it.
    padded.append(RegisterFieldLimits::largestPageFileSize() + 1 - small.size(), '\0');
    QTest::newRow("a page with bytes after it, one byte past the bound")
        << padded
        << QStringLiteral("is too large to be a register page: The file is %1 long; no file of this kind is longer "
                          "than %2.")
               .arg(bytesText(padded.size()), bound);

    QStringList wide;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        wide.append(QString(10000, QChar('9')));
    // 10,000 nines in every field. The expected reason is the file size, not any single field.
    const QByteArray wideBytes = pageBytes(wide);
    QTest::newRow("every field 10,000 characters")
        << wideBytes
        << QStringLiteral("is too large to be a register page: The file is %1 long; no file of this kind is longer "
                          "than %2.")
               .arg(bytesText(wideBytes.size()), bound);

    const int description = RegisterGrid::field(1, Column::Description);
    // The file is small, so it passes the size check and is refused by the description limit of
    // 300 instead.
    QTest::newRow("a description one character too long")
        << pageBytes(textsWith(description, QString(301, QChar('d'))))
        << QStringLiteral("is not a register page of this program: row 1's description is 301 characters long; a "
                          "page holds at most 300 there");
    // Field 222 is named in the message by its key Text222, with a limit of 2,000.
    QTest::newRow("a heading of 5,000 characters")
        << pageBytes(textsWith(222, QString(5000, QChar('h'))))
        << QStringLiteral("is not a register page of this program: the heading Text222 is 5,000 characters long; a "
                          "page holds at most 2,000 there");
}

void TestPageFileBounds::pageBeyondWhatThePageHoldsIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("Page1.cbk");
    writeBytes(path, bytes);
    // Each refusal starts with the native path and ": ".
    const QString expected = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;

    // The same refusal must come through all three readers: loadTexts, scanPaths, and readPage.
    // readPage reports it as the page's single problem, with no transactions.
    const PageFileTexts texts = PageReader::loadTexts(path);
    QVERIFY(!texts.texts);
    QCOMPARE(texts.error, expected);

    const PageSequence sequence = PageSequence::scanPaths({path}, monthFirst());
    QVERIFY(!sequence.ok());
    QCOMPARE(sequence.error(), expected);

    const FolderPage page = FolderPages::readPage(path, monthFirst());
    QVERIFY(!page.isPage);
    QCOMPARE(page.problems.size(), 1);
    QCOMPARE(page.problems.at(0).message, expected);
    QVERIFY(page.page.transactions.isEmpty());
    // A refused file is left unchanged on disk.
    QCOMPARE(QFile(path).size(), qint64(bytes.size())); // left as it was
}

void TestPageFileBounds::largestPageIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Full.cbk");
    QStringList texts;
    for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
        texts.append(QString(RegisterFieldLimits::maximumLength(field), QChar(0x20AC)));
    savePage(path, texts);
    QCOMPARE(QFile(path).size(), RegisterFieldLimits::largestPageFileSize());

    const PageFileTexts read = PageReader::loadTexts(path);
    QVERIFY2(read.texts, qPrintable(read.error));
    QCOMPARE(*read.texts, texts);
}

void TestPageFileBounds::problemLinesQuoteAnExcerpt_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    const QString junk = QString(9000, QChar('z')) + QStringLiteral("END");
    // The excerpt is the first 39 characters, an ellipsis, and the full length: 9,000 z's plus
    // "END" is 9,003.
    const QString excerpt = QString(39, QChar('z')) + QStringLiteral("\u2026 (9,003 characters)");
    QTest::newRow("a note of 300 characters")
        << RegisterGrid::field(2, Column::Description) << QString(300, QChar('n'))
        << "a note without an amount: \"" + QString(39, QChar('n')) + "\u2026 (300 characters)\"";
    QTest::newRow("an unreadable payment") << RegisterGrid::field(1, Column::Payment) << junk
                                           << "the payment \"" + excerpt + "\" is not an amount";
    QTest::newRow("an unreadable date") << RegisterGrid::field(1, Column::Date) << junk
                                        << "the date \"" + excerpt + "\" is not a date";
    QTest::newRow("an unreadable starting balance") << 1 << junk
                                                    << "the starting balance \"" + excerpt + "\" is not an amount";
    QTest::newRow("a short note is quoted whole")
        << RegisterGrid::field(2, Column::Description) << QString(40, QChar('s'))
        << "a note without an amount: \"" + QString(40, QChar('s')) + "\"";
    // Never half of a character that takes two units.
    QString pairs;
    // These four bytes are one UTF-8 character that takes two UTF-16 units, so 30 of them are 60
    // units. A cut at 39 would split a pair, so the excerpt keeps 38 units, 19 whole characters.
    for (int i = 0; i < 30; ++i)
        pairs += QString::fromUtf8("\xF0\x9F\x92\xB0");
    QTest::newRow("a note of surrogate pairs cut between two")
        << RegisterGrid::field(2, Column::Description) << pairs
        << "a note without an amount: \"" + pairs.left(38) + "\u2026 (60 characters)\"";
}

void TestPageFileBounds::problemLinesQuoteAnExcerpt()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    // Texts on screen are read as they are, whatever their length.
    const PageReading reading = PageReader::read(textsWith(field, text), QStringLiteral("Page1.cbk"), monthFirst());
    QStringList lines;
    for (const PageProblem &problem : reading.problems) {
        lines.append(problem.text());
        // Whatever the field's length, each problem line stays under 250 characters.
        QVERIFY2(problem.text().size() < 250, qPrintable(problem.text().left(300)));
    }
    QVERIFY2(lines.join('\n').contains(quoted), qPrintable(lines.join('\n').left(2000)));
}

void TestPageFileBounds::scanStopsBetweenFiles()
{
    QTemporaryDir dir;
    for (int i = 1; i <= 6; ++i)
        savePage(dir.filePath(QStringLiteral("Page%1.cbk").arg(i)), textsWith(2, QString::number(i)));
    int asked = 0;
    int read = 0;
    // The last callback is asked whether to stop, and says yes on its third call. The page
    // callback counts what was read.
    const FolderScan scan = FolderPages::scan(
        dir.path(), {}, monthFirst(),
        [&](QVector<FolderPage> pages, int, int) {
            read += int(pages.size());
            return true;
        },
        [&] { return ++asked > 2; });
    QVERIFY(scan.stopped);
    // Three asks mean the scan stopped on the third one and did not ask again.
    QCOMPARE(asked, 3);
    // Asked before each file: the third file was never read.
    QVERIFY(read <= 2);
    // All six files are still listed as present, though not all were read.
    QCOMPARE(scan.present.size(), 6);
}

void TestPageFileBounds::aPipeSwappedInNeverHoldsTheReading_data()
{
    QTest::addColumn<bool>("asExport");
    QTest::newRow("the folder as the history reads it") << false;
    QTest::newRow("the folder as export reads it") << true;
}

void TestPageFileBounds::aPipeSwappedInNeverHoldsTheReading()
{
    QFETCH(bool, asExport);
    QTemporaryDir dir;
    savePage(dir.filePath("Page1.cbk"), textsWith(2, QStringLiteral("1")));
    // Page1.cbk is an ordinary page, while Page2.cbk keeps turning into the pipe and back.
    FlippingPage flipping(dir.path(), QStringLiteral("Page2.cbk"), textsWith(2, QStringLiteral("2")));

    // A look and an open a few microseconds apart meet the pipe now and then.
    constexpr int kRounds = 3000;
    int readAsPage = 0;
    int refused = 0;
    // 20 seconds for all rounds. Past that, readers blocked on the pipe are released so the test
    // can end.
    const bool ended = endsWithin(
        20000,
        [&] {
            for (int round = 0; round < kRounds; ++round) {
                if (asExport) {
                    const PageSequence sequence = PageSequence::scanPaths({dir.path()}, monthFirst());
                    // In export mode, the whole folder is either read or refused once per round.
                    sequence.ok() ? ++readAsPage : ++refused;
                    continue;
                }
                FolderPages::scan(dir.path(), {}, monthFirst(), [&](QVector<FolderPage> pages, int, int) {
                    // In history mode, only Page2.cbk's outcome is counted, once per scan.
                    for (const FolderPage &page : pages)
                        if (page.filePath.endsWith("Page2.cbk"))
                            page.isPage ? ++readAsPage : ++refused;
                    return true;
                });
            }
        },
        [&] { flipping.releaseReaders(); });
    QVERIFY2(ended, "a reader waited on the pipe");
    // Every round must count Page2.cbk exactly once, either as a page or as refused.
    QCOMPARE(readAsPage + refused, kRounds);
}

QUILLANE_TEST_MAIN(TestPageFileBounds)
#include "tst_pagefilebounds.moc"
