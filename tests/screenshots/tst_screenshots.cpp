/*
 * Runs the screenshot tool once into a temporary folder, then checks each picture it should have
 * written. initTestCase requires a normal exit with code 0 within 90 s. Each data row names a file
 * and its smallest size, and everyPictureIsTaken loads that file, checks its size and samples its
 * pixels for a spread of colours, so a blank or cut-off grab fails.
 */
#include "support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

// `make screenshots` runs the tool this test runs: every picture the README
// shows comes out, as a real picture of a window.
class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPictureIsTaken_data();
    void everyPictureIsTaken();

private:
    // The folder lives as long as the test object, so every data row reads the files left by the
    // single run.
    QTemporaryDir m_folder;
};

void TestScreenshots::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess tool;
    // Only stderr is passed through, where the tool reports a picture it couldn't write; the list
    // of paths it prints on stdout stays with the process.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(SCREENSHOT_TOOL), { m_folder.path() });
    QVERIFY(tool.waitForFinished(90000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
}

void TestScreenshots::everyPictureIsTaken_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("atLeast");
    QTest::newRow("login") << "login.png" << QSize(280, 150);
    QTest::newRow("register page") << "register-page.png" << QSize(900, 700);
    QTest::newRow("booklet") << "booklet.png" << QSize(1500, 1100);
    QTest::newRow("booklet on a laptop") << "booklet-laptop.png" << QSize(1200, 700);
    QTest::newRow("card page") << "card-page.png" << QSize(900, 700);
    QTest::newRow("calculator and calendar") << "calculator-calendar.png" << QSize(350, 280);
    QTest::newRow("history") << "history.png" << QSize(1000, 600);
    QTest::newRow("history chart") << "history-chart.png" << QSize(1000, 600);
    QTest::newRow("reconcile") << "reconcile.png" << QSize(1000, 600);
}

void TestScreenshots::everyPictureIsTaken()
{
    QFETCH(QString, file);
    QFETCH(QSize, atLeast);
    const QImage image(m_folder.filePath(file));
    QVERIFY2(!image.isNull(), qPrintable(file));
    QVERIFY2(image.width() >= atLeast.width() && image.height() >= atLeast.height(),
        qPrintable(QStringLiteral("%1 is %2x%3").arg(file).arg(image.width()).arg(image.height())));
    // A drawn window has text, frames and fills: many colours, not a blank.
    std::set<QRgb> colours;
    // Every third pixel is sampled in each direction: a 1000 × 600 picture gives 334 × 200 =
    // 66,800 samples, and more than 8 distinct colours must turn up among them.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 8, qPrintable(file));
}

QUILLANE_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
