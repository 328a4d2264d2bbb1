// `quillane export` run as a real child process, the way a script runs it.
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillane::test;

namespace {

const QString kProgram = QStringLiteral(QUILLANE_EXECUTABLE);

// No display at all: a window toolkit that wanted one would abort.
const QStringList kNoDisplay {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                              QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("LC_ALL=en_US.UTF-8")};

} // namespace

class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void exitStatus_data();
    void exitStatus();
    void writesToStandardOutput();
    void failureLeavesTheOutputFileAlone();
    void helpAndVersion_data();
    void helpAndVersion();
    void mistakesOpenNoWindow_data();
    void mistakesOpenNoWindow();
    void pathAfterDoubleDash();
    void lastFormatWins();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
};

void TestExportCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_pages = m_dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(m_pages));
    writeChainedPages(m_pages);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("empty"))));
    QFile damaged(m_dir->filePath(QStringLiteral("Damaged.cbk")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QFile page(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    damaged.write(page.readAll().left(100)); // cut short
    damaged.close();
    QFile encrypted(m_dir->filePath(QStringLiteral("Encrypted.cbk")));
    QVERIFY(encrypted.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i)
        encrypted.putChar(char((i * 131 + 7) % 256));
    encrypted.close();
    QVERIFY(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("Pipe.cbk"))).constData(), 0600) == 0);
    const QStringList cleared = pageTexts(QStringLiteral("5"), {});
    savePage(m_dir->filePath(QStringLiteral("Cleared.cbk")), cleared);
}

void TestExportCommand::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments"); // {dir} is the test's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // part of standard error

    const QString format = QStringLiteral("--format");
    QTest::newRow("pages with a note and a blank date") << QStringList {format, "journal", "{dir}/pages"} << 1
                                                        << "OldPage1.cbk, row 3: a note without an amount";
    QTest::newRow("a page without problems") << QStringList {format, "csv", "{dir}/Cleared.cbk"} << 0 << "";
    QTest::newRow("day first") << QStringList {format, "qif", "--day-first", "{dir}/pages"} << 1
                               << "OldPage2.cbk, row 9: the date \"3/13/2026\" reads only month first";
    QTest::newRow("no format") << QStringList {"{dir}/pages"} << 2 << "say which format";
    QTest::newRow("unknown format") << QStringList {format, "xls", "{dir}/pages"} << 2 << "unknown format \"xls\"";
    QTest::newRow("no page") << QStringList {format, "csv"} << 2 << "name at least one page file or folder";
    QTest::newRow("both date orders") << QStringList {format, "csv", "--day-first", "--month-first", "{dir}/pages"}
                                      << 2 << "exclude each other";
    QTest::newRow("unknown option") << QStringList {format, "csv", "--colour", "{dir}/pages"} << 2
                                    << "unknown option \"--colour\"";
    QTest::newRow("no such file") << QStringList {format, "csv", "{dir}/nothing.cbk"} << 2
                                  << "{dir}/nothing.cbk: no such file or folder";
    QTest::newRow("damaged page") << QStringList {format, "ofx", "{dir}/Damaged.cbk"} << 2
                                  << "{dir}/Damaged.cbk: is not a register page";
    QTest::newRow("encrypted file") << QStringList {format, "ofx", "{dir}/Encrypted.cbk"} << 2
                                    << "{dir}/Encrypted.cbk: is not a register page";
    QTest::newRow("FIFO") << QStringList {format, "csv", "{dir}/Pipe.cbk"} << 2
                          << "{dir}/Pipe.cbk: is not a regular file";
    QTest::newRow("empty folder") << QStringList {format, "csv", "{dir}/empty"} << 2
                                  << "{dir}/empty: the folder holds no page files";
    QTest::newRow("a good folder and a damaged page") << QStringList {format, "csv", "{dir}/pages", "{dir}/Damaged.cbk"}
                                                      << 2 << "Damaged.cbk: is not a register page";
}

void TestExportCommand::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
    message.replace(QStringLiteral("{dir}"), m_dir->path());
    const ReaderRun run = runReader(kProgram, QStringList {QStringLiteral("export")} + arguments, {}, kNoDisplay);
    QVERIFY2(run.started, qPrintable(kProgram));
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe(QStringLiteral("quillane export"))));
    if (message.isEmpty())
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    if (exitCode == 2)
        QVERIFY2(run.out.isEmpty(), run.out.constData()); // nothing written
    else
        QVERIFY(!run.out.isEmpty());
}

void TestExportCommand::writesToStandardOutput()
{
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format=csv"), QStringLiteral("--month-first"),
                                     QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk"))},
                                    {}, kNoDisplay);
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("date,check number,description,payment,deposit,balance,page,row,amount"));
    QCOMPARE(lines.value(1), QStringLiteral("2026-03-01,,Opening balance,,,1000.00,OldPage1.cbk,,1000.00"));
    QCOMPARE(lines.value(2),
             QStringLiteral("2026-03-01,101,\"Grocer, \"\"Fresh\"\" & Co; Main St <2>\",86.42,,913.58,OldPage1.cbk,1,-86.42"));
    QCOMPARE(lines.value(3), QStringLiteral("2026-03-02,,Café Zoë — 東京 Москва,,1250.00,2163.58,OldPage1.cbk,2,1250.00"));
    QCOMPARE(lines.value(4), QStringLiteral("2026-03-03,,remember: call the bank,,,,OldPage1.cbk,3,"));
    QCOMPARE(lines.value(5), QStringLiteral("2026-03-03,102,Rent,500.00,,1663.58,OldPage1.cbk,4,-500.00"));
}

void TestExportCommand::failureLeavesTheOutputFileAlone()
{
    const QString output = m_dir->filePath(QStringLiteral("out.journal"));
    QFile file(output);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept\n");
    file.close();
    const ReaderRun failed = runReader(kProgram,
                                       {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("journal"),
                                        QStringLiteral("--output"), output, m_pages,
                                        m_dir->filePath(QStringLiteral("Damaged.cbk"))},
                                       {}, kNoDisplay);
    QCOMPARE(failed.exitCode, 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept\n"));
    file.close();
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("out.journal*")}, QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("out.journal")}); // no temporary left behind

    const ReaderRun written = runReader(kProgram,
                                        {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("journal"),
                                         QStringLiteral("--output"), output, m_pages},
                                        {}, kNoDisplay);
    QCOMPARE(written.exitCode, 1);
    QVERIFY(written.out.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("; Register pages, exported by Quillane\n"));
}

void TestExportCommand::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << QStringList {"--help"} << "Usage: quillane [--help | --version]";
    QTest::newRow("export --help") << QStringList {"export", "--help"} << "--format FORMAT";
    QTest::newRow("--version") << QStringList {"--version"} << "quillane 0.";
}

void TestExportCommand::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const ReaderRun run = runReader(kProgram, arguments, {}, kNoDisplay);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QString::fromUtf8(run.out).startsWith(output) || QString::fromUtf8(run.out).contains(output),
             run.out.constData());
    QVERIFY(run.err.isEmpty());
}

void TestExportCommand::mistakesOpenNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("misspelt command") << QStringList {"exprot", "--format", "csv", "{dir}/pages"}
                                      << "unknown command \"exprot\"";
    QTest::newRow("unknown option") << QStringList {"--bogus"} << "unknown option \"--bogus\"";
    QTest::newRow("a folder is no page") << QStringList {"{dir}/pages"} << "is not a page file to open";
    QTest::newRow("a page and more") << QStringList {"{dir}/Cleared.cbk", "extra"} << "is not a page file to open";
    QTest::newRow("output without a value") << QStringList {"export", "--format", "csv", "{dir}/pages", "--output"}
                                            << "--output needs a file name";
    QTest::newRow("-o without a value") << QStringList {"export", "--format", "csv", "{dir}/pages", "-o"}
                                        << "--output needs a file name";
    QTest::newRow("format without a value") << QStringList {"export", "{dir}/pages", "--format"}
                                            << "--format needs a value";
    QTest::newRow("value after a switch") << QStringList {"export", "--format", "csv", "--day-first=yes", "{dir}/pages"}
                                          << "unexpected value after '--day-first'";
}

// Each is refused at once (no display exists, so a window would abort) with
// the usage or a hint, and nothing on standard output.
void TestExportCommand::mistakesOpenNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
    const ReaderRun run = runReader(kProgram, arguments, {}, kNoDisplay);
    QVERIFY2(run.exitCode == 2, qPrintable(run.describe(QStringLiteral("quillane"))));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY2(run.err.contains("quillane --help") || run.err.contains("Usage: quillane"), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TestExportCommand::pathAfterDoubleDash()
{
    const QString oddName = QStringLiteral("-odd.cbk");
    QVERIFY(QFile::copy(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")), m_dir->filePath(oddName)));
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv"),
                                     QStringLiteral("--month-first"), QStringLiteral("--"), m_dir->filePath(oddName)},
                                    {}, kNoDisplay);
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QVERIFY(run.out.contains("-odd.cbk,1"));
}

void TestExportCommand::lastFormatWins()
{
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("ofx"),
                                     QStringLiteral("--format=csv"), m_dir->filePath(QStringLiteral("Cleared.cbk"))},
                                    {}, kNoDisplay);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("date,check number,"), run.out.constData());
}

QUILLANE_TEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
