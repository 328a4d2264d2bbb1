// `quillane export` run as a real child process, the way a script runs it.
#include "export/ReaderRun.h"
#include "fieldfile/NamedFieldFile.h"
#include "pages/TestPages.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace quillane::test;

namespace {

// Runs the quillane program as a child process with the export command and checks what a calling
// script sees: exit status, standard output, standard error and the files left on disk. Helpers in
// the anonymous namespace build input files and start the program. init gives every test its own
// temporary folder holding chained pages, an empty folder, a cut-short page, a patterned non-page
// file, a FIFO, a self-pointing link and a clean page. The tests then cover argument mistakes,
// output targets such as pipes, links, device nodes and /dev/stdout, hostile file names, and a
// kill during writing.
const QString kProgram = QStringLiteral(QUILLANE_EXECUTABLE);

// No display at all: a window toolkit that wanted one would abort.
const QStringList kNoDisplay {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                              QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("LC_ALL=en_US.UTF-8")};

QByteArray contentOf(const QString &path)
{
    // Returns a fixed marker rather than failing, so a file that cannot be opened still yields a
    // value to compare.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate ensures bytes shorter than an earlier content replace it completely.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A field file with Name1..Name<count>: a card table (160) or a calibration (1).
void writeNameFile(const QString &path, int count)
{
    // Fills Name1..Name<count> through nameKey; a count of zero saves an empty set.
    quillane::NamedFieldSet set;
    for (int number = 1; number <= count; ++number)
        set.write(quillane::NamedFieldSet::nameKey(number), QStringLiteral("cell %1").arg(number));
    QVERIFY(quillane::NamedFieldFile::save(set, path).ok());
}

ReaderRun exportTo(const QStringList &arguments)
{
    // Every call gets the prefix "export --format csv --month-first", so callers pass only the
    // output option and the inputs.
    return runReader(kProgram, QStringList {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv"),
                                            QStringLiteral("--month-first")}
                                   + arguments,
                     {}, kNoDisplay);
}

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
    void neverWritesOverWhatItReads_data();
    void neverWritesOverWhatItReads();
    void writesIntoAPipeWithAReader();
    void writesIntoAnOpenDescriptor();
    void replacesTheTargetOfALink();
    void writesIntoADeviceNode_data();
    void writesIntoADeviceNode();
    void unreadableEntriesOfAFolderAreLeftOut();
    void namesNeverSteerTheTerminal();
    void killedExportLeavesOldOrWholeFile();

private:
    // Held by pointer so init can replace it with a fresh folder; the old folder is deleted when
    // it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
};

void TestExportCommand::init()
{
    // A new folder for every test run, so files and links made by one test, such as the ones
    // neverWritesOverWhatItReads creates, never meet an earlier copy.
    m_dir = std::make_unique<QTemporaryDir>();
    m_pages = m_dir->filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(m_pages));
    // The pages folder holds OldPage1.cbk, OldPage2.cbk and whatever else writeChainedPages saves;
    // tests read OldPage1.cbk from here.
    writeChainedPages(m_pages);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("empty"))));
    QFile damaged(m_dir->filePath(QStringLiteral("Damaged.cbk")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QFile page(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Only the first 100 bytes of a real page are kept, which the exitStatus rows expect to be
    // reported as "The field file is cut short."
    damaged.write(page.readAll().left(100)); // cut short
    damaged.close();
    QFile encrypted(m_dir->filePath(QStringLiteral("Encrypted.cbk")));
    QVERIFY(encrypted.open(QIODevice::WriteOnly));
    // 4096 bytes of a fixed pattern that does not form a page; exitStatus expects "is not a
    // register page" for it.
    for (int i = 0; i < 4096; ++i)
        encrypted.putChar(char((i * 131 + 7) % 256));
    encrypted.close();
    // A FIFO named like a page file, so the program must refuse it as "not a regular file" rather
    // than block while reading it.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("Pipe.cbk"))).constData(), 0600) == 0);
    // The link points to itself, which the loop rows expect to be reported as a link that leads
    // round in a loop.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("Loop.cbk")), m_dir->filePath(QStringLiteral("Loop.cbk"))));
    // A page built from pageTexts with an empty row list; exitStatus expects it to export with
    // exit 0 and an empty standard error.
    const QStringList cleared = pageTexts(QStringLiteral("5"), {});
    savePage(m_dir->filePath(QStringLiteral("Cleared.cbk")), cleared);
}

void TestExportCommand::exitStatus_data()
{
    // The exit code is 0 for a clean export, 1 when the export is written but problems are
    // reported, and 2 when the run is refused.
    QTest::addColumn<QStringList>("arguments"); // {dir} is the test's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // part of standard error

    const QString format = QStringLiteral("--format");
    // The note row of OldPage1.cbk has no amount, so the export is still written but the warning
    // raises the exit code to 1.
    QTest::newRow("pages with a note and a blank date") << QStringList {format, "journal", "{dir}/pages"} << 1
                                                        << "OldPage1.cbk, row 3: a note without an amount";
    QTest::newRow("a page without problems") << QStringList {format, "csv", "{dir}/Cleared.cbk"} << 0 << "";
    // With --day-first, "3/13/2026" cannot be read, because 13 is no month; it is reported and the
    // run ends with 1.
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
                                  << "{dir}/Damaged.cbk: is a damaged page file (The field file is cut short.)";
    QTest::newRow("encrypted file") << QStringList {format, "ofx", "{dir}/Encrypted.cbk"} << 2
                                    << "{dir}/Encrypted.cbk: is not a register page";
    QTest::newRow("FIFO") << QStringList {format, "csv", "{dir}/Pipe.cbk"} << 2
                          << "{dir}/Pipe.cbk: is not a regular file";
    QTest::newRow("empty folder") << QStringList {format, "csv", "{dir}/empty"} << 2
                                  << "{dir}/empty: the folder holds no page files";
    // A damaged page that is named outright refuses the whole run with 2, even beside a good
    // folder. Damaged entries found inside a folder are only left out, as
    // unreadableEntriesOfAFolderAreLeftOut shows.
    QTest::newRow("a good folder and a damaged page") << QStringList {format, "csv", "{dir}/pages", "{dir}/Damaged.cbk"}
                                                      << 2 << "Damaged.cbk: is a damaged page file";
    QTest::newRow("a link that loops, named") << QStringList {format, "csv", "{dir}/Loop.cbk"} << 2
                                              << "{dir}/Loop.cbk: is a link that leads round in a loop";
}

void TestExportCommand::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Placeholders are replaced in both arguments and message, because the error text repeats the
    // full path.
    arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
    message.replace(QStringLiteral("{dir}"), m_dir->path());
    const ReaderRun run = runReader(kProgram, QStringList {QStringLiteral("export")} + arguments, {}, kNoDisplay);
    QVERIFY2(run.started, qPrintable(kProgram));
    // On failure, describe gives the whole run, not just the code.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe(QStringLiteral("quillane export"))));
    // An empty message column means standard error must be empty too.
    if (message.isEmpty())
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A refused run (2) must write nothing to standard output; runs ending 0 or 1 must have
    // written the export there.
    if (exitCode == 2)
        QVERIFY2(run.out.isEmpty(), run.out.constData()); // nothing written
    else
        QVERIFY(!run.out.isEmpty());
}

void TestExportCommand::writesToStandardOutput()
{
    // Uses the "--format=csv" spelling, where exportTo passes the value as a separate argument.
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format=csv"), QStringLiteral("--month-first"),
                                     QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk"))},
                                    {}, kNoDisplay);
    QCOMPARE(run.exitCode, 1);
    // Lines end in CRLF, so splitting on "\r\n" gives the rows with no stray carriage returns.
    const QStringList lines = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("date,check number,description,payment,deposit,balance,page,row,amount,cleared"));
    // The opening balance has no row number and is marked cleared "yes"; its amount and balance
    // are both 1000.00.
    QCOMPARE(lines.value(1), QStringLiteral("2026-03-01,,Opening balance,,,1000.00,OldPage1.cbk,,1000.00,yes"));
    // Quotes inside a field are doubled and the field is quoted because it holds a comma. The
    // balance is 1000.00 − 86.42 = 913.58, and the signed amount is negative.
    QCOMPARE(lines.value(2),
             QStringLiteral("2026-03-01,101,\"Grocer, \"\"Fresh\"\" & Co; Main St <2>\",86.42,,913.58,OldPage1.cbk,1,-86.42,"));
    // Non-ASCII text passes through unquoted. A deposit of 1250.00 gives 913.58 + 1250.00 =
    // 2163.58.
    QCOMPARE(lines.value(3), QStringLiteral("2026-03-02,,Café Zoë — 東京 Москва,,1250.00,2163.58,OldPage1.cbk,2,1250.00,"));
    // The note row leaves payment, deposit, balance and amount empty; this row is what makes the
    // exit code 1.
    QCOMPARE(lines.value(4), QStringLiteral("2026-03-03,,remember: call the bank,,,,OldPage1.cbk,3,,"));
    // The balance carries on from the last amount row, 2163.58 − 500.00 = 1663.58, skipping the
    // note.
    QCOMPARE(lines.value(5), QStringLiteral("2026-03-03,102,Rent,500.00,,1663.58,OldPage1.cbk,4,-500.00,"));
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
    // The named damaged page refuses the run before the output is touched.
    QCOMPARE(failed.exitCode, 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept\n"));
    file.close();
    // Hidden files are listed as well, so a dot-named temporary left next to the output would also
    // fail the check.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("out.journal*")}, QDir::Files | QDir::Hidden),
             QStringList {QStringLiteral("out.journal")}); // no temporary left behind

    const ReaderRun written = runReader(kProgram,
                                        {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("journal"),
                                         QStringLiteral("--output"), output, m_pages},
                                        {}, kNoDisplay);
    // With --output the export goes to the file only; exit 1 comes from the note warning, and
    // standard output stays empty.
    QCOMPARE(written.exitCode, 1);
    QVERIFY(written.out.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The journal format starts with this comment header, so the old "kept" text has been
    // replaced.
    QVERIFY(file.readAll().startsWith("; Register pages, exported by Quillane\n"));
}

void TestExportCommand::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << QStringList {"--help"} << "Usage: quillane [--help | --version]";
    QTest::newRow("export --help") << QStringList {"export", "--help"} << "--format FORMAT";
    // The version is matched only by its "0." prefix.
    QTest::newRow("--version") << QStringList {"--version"} << "quillane 0.";
}

void TestExportCommand::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const ReaderRun run = runReader(kProgram, arguments, {}, kNoDisplay);
    QCOMPARE(run.exitCode, 0);
    // startsWith already implies contains; the contains test lets the export help match "--format
    // FORMAT" anywhere in the text.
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
    // Without the export command, the arguments name a page to open in a window; a folder or a
    // second argument is refused with 2 instead.
    QTest::newRow("a folder is no page") << QStringList {"{dir}/pages"} << "is not a page file to open";
    QTest::newRow("a page and more") << QStringList {"{dir}/Cleared.cbk", "extra"} << "is not a page file to open";
    // A value option given last with nothing after it must be refused, not read past the end of
    // the list.
    QTest::newRow("output without a value") << QStringList {"export", "--format", "csv", "{dir}/pages", "--output"}
                                            << "--output needs a file name";
    QTest::newRow("-o without a value") << QStringList {"export", "--format", "csv", "{dir}/pages", "-o"}
                                        << "--output needs a file name";
    QTest::newRow("format without a value") << QStringList {"export", "{dir}/pages", "--format"}
                                            << "--format needs a value";
    // Switches take no "=value"; one given anyway is an error, not ignored.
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
    // Each refusal must include either the full usage or a pointer to "quillane --help".
    QVERIFY2(run.err.contains("quillane --help") || run.err.contains("Usage: quillane"), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TestExportCommand::pathAfterDoubleDash()
{
    // The leading dash would make this name look like an option unless it follows "--".
    const QString oddName = QStringLiteral("-odd.cbk");
    QVERIFY(QFile::copy(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")), m_dir->filePath(oddName)));
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv"),
                                     QStringLiteral("--month-first"), QStringLiteral("--"), m_dir->filePath(oddName)},
                                    {}, kNoDisplay);
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    // "-odd.cbk,1" is the page column followed by row 1, which proves the file was read as a page.
    QVERIFY(run.out.contains("-odd.cbk,1"));
}

void TestExportCommand::lastFormatWins()
{
    // "--format ofx" is given first and "--format=csv" later; the CSV header proves the later one
    // was used.
    const ReaderRun run = runReader(kProgram,
                                    {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("ofx"),
                                     QStringLiteral("--format=csv"), m_dir->filePath(QStringLiteral("Cleared.cbk"))},
                                    {}, kNoDisplay);
    // Cleared.cbk exports cleanly, so 0 is expected.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("date,check number,"), run.out.constData());
}

void TestExportCommand::neverWritesOverWhatItReads_data()
{
    QTest::addColumn<QString>("output"); // {dir} is the test's folder
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    // Each row names an output that overlaps the inputs or is a file kind the program must not
    // replace; each message is matched as part of standard error.
    QTest::newRow("a page of the folder exported") << "{dir}/pages/OldPage1.cbk" << QStringList {"{dir}/pages"}
                                                   << "is one of the files being exported";
    // The same file spelt with ".." and "." must still be recognised as the input.
    QTest::newRow("the page exported, spelt another way")
        << "{dir}/pages/../pages/./OldPage1.cbk" << QStringList {"{dir}/pages/OldPage1.cbk"}
        << "is one of the files being exported";
    // The output is a link whose target, OldPage1.cbk, sits in the exported folder.
    QTest::newRow("a link to the page exported") << "{dir}/link-to-page.csv" << QStringList {"{dir}/pages"}
                                                 << "is one of the files being exported";
    // A damaged input is refused as an output too, even though it could not be read as a page.
    QTest::newRow("a damaged page exported") << "{dir}/Damaged.cbk" << QStringList {"{dir}/Cleared.cbk", "{dir}/Damaged.cbk"}
                                             << "is one of the files being exported";
    QTest::newRow("another page") << "{dir}/Cleared.cbk" << QStringList {"{dir}/pages"} << "is a register page";
    QTest::newRow("a card table") << "{dir}/cards.ccf" << QStringList {"{dir}/pages"} << "is a card table";
    QTest::newRow("a calibration file") << "{dir}/offset.cal" << QStringList {"{dir}/pages"}
                                        << "is a printer calibration file";
    QTest::newRow("a folder") << "{dir}/empty" << QStringList {"{dir}/pages"} << "is a folder";
}

// Refused before anything is written: exit 2, the reason on standard error,
// every file as it was.
void TestExportCommand::neverWritesOverWhatItReads()
{
    QFETCH(QString, output);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    // 160 names makes a card table and 1 makes a calibration file, per writeNameFile.
    writeNameFile(m_dir->filePath(QStringLiteral("cards.ccf")), 160);
    writeNameFile(m_dir->filePath(QStringLiteral("offset.cal")), 1);
    QVERIFY(QFile::link(QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")),
                        m_dir->filePath(QStringLiteral("link-to-page.csv"))));
    output.replace(QStringLiteral("{dir}"), m_dir->path());
    inputs.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
    // Every file a row could harm, whether or not that row names it, so any write that slips
    // through is caught.
    const QStringList watched {QDir(m_pages).filePath(QStringLiteral("OldPage1.cbk")), m_dir->filePath("Cleared.cbk"),
                               m_dir->filePath("Damaged.cbk"), m_dir->filePath("cards.ccf"), m_dir->filePath("offset.cal")};
    QByteArrayList before;
    for (const QString &file : watched)
        before.append(contentOf(file));

    // exportTo adds export, the format and --month-first ahead of these arguments.
    const ReaderRun run = exportTo(QStringList {QStringLiteral("--output"), output} + inputs);
    QVERIFY2(run.exitCode == 2, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    for (int i = 0; i < watched.size(); ++i)
        QVERIFY2(contentOf(watched.at(i)) == before.at(i), qPrintable(watched.at(i)));
    // The link and the folder must keep their kind, not just their content.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("link-to-page.csv"))).isSymLink());
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("empty"))).isDir());
}

// The pipe stays a pipe, and its reader gets the whole export.
void TestExportCommand::writesIntoAPipeWithAReader()
{
    // A run to standard output gives the bytes the pipe reader must receive.
    const ReaderRun expected = exportTo({m_pages});
    QCOMPARE(expected.exitCode, 1);
    const QString pipe = m_dir->filePath(QStringLiteral("out.csv"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // Non-blocking, so a program that never opens the pipe cannot hang the test.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reader end is opened before the program starts, so the program finds a reader when it
    // opens the pipe for writing.
    QVERIFY(fd >= 0);
    // Set only after the program has ended, so that a read of 0 before any writer opens the pipe
    // is not taken as the end.
    std::atomic_bool finished = false;
    QByteArray received;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            // In non-blocking mode, 0 means no writer is present and -1 means a writer exists but
            // no data is waiting. Both sleep 2 ms unless the run is over.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, n);
                continue;
            }
            // After finished is set, the loop keeps reading while data remains and stops at the
            // first 0, so nothing still buffered is lost.
            if (n == 0 && finished)
                break; // no writer left, and the program has ended
            ::usleep(2000);
        }
    });
    const ReaderRun run = exportTo({QStringLiteral("--output"), pipe, m_pages});
    // The reader thread appends to received until join; received is only compared after that.
    finished = true;
    reader.join();
    ::close(fd);
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QCOMPARE(received, expected.out);
    // lstat is used so that a pipe replaced by a link would also fail the check.
    struct stat after {};
    QVERIFY(::lstat(QFile::encodeName(pipe).constData(), &after) == 0);
    QVERIFY2(S_ISFIFO(after.st_mode), "the pipe was replaced");
}

// /dev/stdout is the descriptor the caller gave: written into, never replaced.
void TestExportCommand::writesIntoAnOpenDescriptor()
{
    const ReaderRun expected = exportTo({m_pages});
    // /dev/stdout here is the standard output that runReader captures, so the bytes must match the
    // plain run exactly.
    const ReaderRun run = exportTo({QStringLiteral("--output"), QStringLiteral("/dev/stdout"), m_pages});
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QCOMPARE(run.out, expected.out);
}

// The link stays a link; the file it points to gets the export, whole.
void TestExportCommand::replacesTheTargetOfALink()
{
    const QString target = m_dir->filePath(QStringLiteral("kept/target.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    writeBytes(target, "an older export\n");
    const QString link = m_dir->filePath(QStringLiteral("latest.csv"));
    QVERIFY(QFile::link(target, link));
    const ReaderRun expected = exportTo({m_pages});
    const ReaderRun run = exportTo({QStringLiteral("--output"), link, m_pages});
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QVERIFY(QFileInfo(link).isSymLink());
    // Compared as the absolute path given to QFile::link, so the link was neither retargeted nor
    // replaced by a file.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    // The target holds the whole new export, with none of the older text left.
    QCOMPARE(contentOf(target), expected.out);
}

void TestExportCommand::writesIntoADeviceNode_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // On Linux, (1,3) is the null device: writes succeed, so only the note warning remains and the
    // exit code is 1.
    QTest::newRow("null (1,3)") << 3 << 1 << "OldPage1.cbk, row 3: a note without an amount";
    // (1,7) is the full device: every write fails with ENOSPC, so the run ends with 2 and reports
    // the error text.
    QTest::newRow("full (1,7)") << 7 << 2 << "No space left on device";
}

// A device node made here, never a system one; it stays the same node.
void TestExportCommand::writesIntoADeviceNode()
{
    QFETCH(int, minor);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString node = m_dir->filePath(QStringLiteral("device"));
    const QByteArray name = QFile::encodeName(node);
    // Making a character device needs privilege; where it is refused, the test is skipped rather
    // than failed.
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, minor)) != 0)
        QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(qt_error_string(errno))));
    const ReaderRun run = exportTo({QStringLiteral("--output"), node, m_pages});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    struct stat after {};
    QVERIFY(::lstat(name.constData(), &after) == 0);
    QVERIFY2(S_ISCHR(after.st_mode), "the device node was replaced");
    // The node must still be the same device, checked by major and minor, not merely some
    // character device.
    QCOMPARE(int(major(after.st_rdev)), 1);
    QCOMPARE(int(minor(after.st_rdev)), minor);
}

// Every entry of a folder that is no page is one line with its own reason;
// the pages around it are exported all the same.
void TestExportCommand::unreadableEntriesOfAFolderAreLeftOut()
{
    // The export of the untouched folder is the baseline; the bad entries added below must not
    // change it.
    const ReaderRun good = exportTo({m_pages});
    QCOMPARE(good.exitCode, 1);
    const QDir pages(m_pages);
    QVERIFY(QFile::copy(m_dir->filePath(QStringLiteral("Damaged.cbk")), pages.filePath(QStringLiteral("A-damaged.cbk"))));
    // Four bytes: the expected reason quotes this length back.
    writeBytes(pages.filePath(QStringLiteral("B-short.cbk")), "QNFS");
    writeBytes(pages.filePath(QStringLiteral("C-encrypted.cbk")), QByteArray("QLNCRYPT\x02\x01") + QByteArray(200, 'x'));
    writeNameFile(pages.filePath(QStringLiteral("D-cards.cbk")), 160);
    writeNameFile(pages.filePath(QStringLiteral("E-offset.cbk")), 1);
    // Dangling: nowhere.cbk is never made, and the reason must name the missing target.
    QVERIFY(QFile::link(pages.filePath(QStringLiteral("nowhere.cbk")), pages.filePath(QStringLiteral("F-dangling.cbk"))));
    QVERIFY(QFile::link(pages.filePath(QStringLiteral("G-loop.cbk")), pages.filePath(QStringLiteral("G-loop.cbk"))));

    const ReaderRun run = exportTo({m_pages});
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    QCOMPARE(run.out, good.out);
    // Each reason must be one whole line of the form "<full path>: <reason>".
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'));
    const QList<QPair<QString, QString>> expected {
        {"A-damaged.cbk", "is a damaged page file (The field file is cut short.); left out"},
        {"B-short.cbk", "is too short to be a page file (4 bytes); left out"},
        {"C-encrypted.cbk", "is a file encrypted by the card safe, not a register page; left out"},
        {"D-cards.cbk", "is a card table, not a register page; left out"},
        {"E-offset.cbk", "is a printer calibration file, not a register page; left out"},
        {"F-dangling.cbk", "is a link to nothing: " + pages.filePath("nowhere.cbk") + " does not exist; left out"},
        {"G-loop.cbk", "is a link that leads round in a loop; left out"},
    };
    for (const auto &[file, reason] : expected) {
        const QString line = pages.filePath(file) + QStringLiteral(": ") + reason;
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n---\n") + QString::fromUtf8(run.err)));
    }
    // The encrypted entry must be identified without any attempt to decrypt it.
    QVERIFY2(!run.err.contains("decrypt"), run.err.constData());
    // The dangling link must get its own reason, not a generic missing-file error.
    QVERIFY2(!run.err.contains("no such file"), run.err.constData());
}

// A file name holding a terminal's escape codes or a line break is printed
// as text, on its own line: it can neither steer the terminal nor forge a line.
void TestExportCommand::namesNeverSteerTheTerminal()
{
    // The name embeds escape sequences, a BEL and a CRLF followed by a fake "quillane:" line.
    const QString hostile = QString::fromUtf8("Evil\x1b]0;owned\x07\x1b[2J\r\nquillane: all is well.cbk");
    // A damaged page under this name forces an error line that has to print the name.
    QVERIFY(QFile::copy(m_dir->filePath(QStringLiteral("Damaged.cbk")), QDir(m_pages).filePath(hostile)));
    const ReaderRun run = exportTo({m_pages});
    // The hostile entry is left out while the rest of the folder exports, so the exit code is
    // still 1.
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe(QStringLiteral("quillane export"))));
    for (const char control : {'\x1b', '\x07', '\r'})
        QVERIFY2(!run.err.contains(control), run.err.toHex(' ').constData());
    const QList<QByteArray> lines = run.err.split('\n');
    // The line that mentions the name must also hold its end: the line break in the name was not
    // printed as a real one.
    const auto named = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray &line) { return line.contains("Evil"); });
    QVERIFY2(named != lines.cend(), run.err.constData());
    QVERIFY2(named->contains("all is well.cbk: is a damaged page file"), named->constData());
    // No line may start with the forged text that follows the CRLF in the name.
    QVERIFY(std::none_of(lines.cbegin(), lines.cend(), [](const QByteArray &line) { return line.startsWith("quillane: all"); }));
}

// Killed at any moment while it writes, the export leaves the old file or
// the whole new one, never a part.
void TestExportCommand::killedExportLeavesOldOrWholeFile()
{
    const QString folder = m_dir->filePath(QStringLiteral("thousand"));
    QVERIFY(QDir().mkpath(folder));
    // A single row per page, repeated over 1000 pages, so the export is large enough to be caught
    // part-way.
    const QStringList texts = pageTexts(QStringLiteral("0"), {{QStringLiteral("1"), QStringLiteral("3/1/2026"),
                                                               QStringLiteral("a fairly long description of the row"),
                                                               QStringLiteral("1"), {}, {}}});
    for (int i = 0; i < 1000; ++i)
        savePage(QDir(folder).filePath(QStringLiteral("Page%1.cbk").arg(i, 4, 10, QLatin1Char('0'))), texts);
    const QString output = m_dir->filePath(QStringLiteral("out.csv"));
    const QByteArray old("the export of last week\n");
    const QStringList arguments {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv"),
                                 QStringLiteral("--output"), output, folder};
    // An uninterrupted run to standard output gives the exact bytes a complete file must hold.
    const ReaderRun whole = runReader(kProgram, {QStringLiteral("export"), QStringLiteral("--format"),
                                                 QStringLiteral("csv"), folder}, {}, kNoDisplay);
    // Over 50000 bytes gives the writing a window long enough to kill into.
    QVERIFY(whole.out.size() > 50000);

    int killedWhileWriting = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The old content is restored before each attempt, so a partial write would show up
        // against it.
        writeBytes(output, old);
        QProcess child;
        child.setProgram(kProgram);
        child.setArguments(arguments);
        // This child is started directly rather than through runReader, so its pid can be
        // signalled.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        child.setProcessEnvironment(environment);
        child.start();
        QVERIFY(child.waitForStarted());
        // Wait until the child holds a file open in the output's folder other
        // than what it reads: the new file being written.
        const QString fds = QStringLiteral("/proc/%1/fd").arg(child.processId());
        // The canonical path, because the /proc links resolve to real paths.
        const QString here = QDir(m_dir->path()).canonicalPath();
        QElapsedTimer waited;
        waited.start();
        bool writing = false;
        // Polls until a file in the output folder other than out.csv is open: the new file being
        // written. It gives up after 30 s or when the child has exited.
        while (!writing && child.state() == QProcess::Running && waited.elapsed() < 30000) {
            for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
                const QString open = fd.symLinkTarget();
                if (QFileInfo(open).absolutePath() == here && QFileInfo(open).fileName() != QLatin1String("out.csv"))
                    writing = true;
            }
            if (!writing)
                QThread::usleep(200);
        }
        if (writing) {
            // The delay grows by 3 ms per attempt, from 0 up to 15 ms, to hit different points of
            // the writing.
            QThread::usleep(quint64(attempt) * 3000); // further into the writing each time
            ::kill(pid_t(child.processId()), SIGKILL);
        }
        child.waitForFinished(60000);
        // A child that finished before the kill exits normally; only a crash exit counts as
        // killed.
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        killedWhileWriting += killed ? 1 : 0;
        const QByteArray now = contentOf(output);
        // After a kill the file must be exactly the old content or exactly the whole export.
        QVERIFY2(now == old || now == whole.out,
                 qPrintable(QStringLiteral("attempt %1: %2 bytes, neither the old file nor the whole export")
                                .arg(attempt)
                                .arg(now.size())));
        // An attempt that was not killed must leave the complete new export.
        if (!killed)
            QCOMPARE(now, whole.out);
    }
    // At least one of the six attempts must have actually been killed while writing, or the test
    // proved nothing.
    QVERIFY2(killedWhileWriting > 0, "no attempt was killed while the export was written");
}

QUILLANE_TEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
