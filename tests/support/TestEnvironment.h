#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtTest>

namespace quillane::test {

// Puts the process into the state every test starts from: offscreen platform
// with one 1920 x 1200 screen, the application's style and fonts, a fixed locale, and a temporary HOME with
// its own settings and Documents folders, so no test touches a user's files.
// Must run before the QApplication is built (QUILLANE_TEST_MAIN does that).
void prepareProcess();
// Runs after the QApplication exists.
void prepareApplication();

// One screen of the offscreen platform, in the virtual desktop's pixels.
struct OffscreenScreen {
    QString name;
    QRect geometry;
};
// Gives the offscreen platform these screens instead. Runs after
// prepareProcess() and before the QApplication exists.
void useOffscreenScreens(const QList<OffscreenScreen> &screens);

// The temporary HOME of this test process.
QString homePath();
// A fixture file shipped with the tests (tests/fixtures/<relative>).
QString fixturePath(const QString &relative);

} // namespace quillane::test

// QTEST_MAIN with the test environment set up first.
#define QUILLANE_TEST_MAIN(TestClass) QUILLANE_TEST_MAIN_PREPARED(TestClass, (void)0)

// The same with one more step before the QApplication is built (say,
// quillane::test::useOffscreenScreens(...)).
#define QUILLANE_TEST_MAIN_PREPARED(TestClass, beforeApplication)                                            \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        quillane::test::prepareProcess();                                                                    \
        beforeApplication;                                                                                   \
        QApplication app(argc, argv);                                                                        \
        quillane::test::prepareApplication();                                                                \
        TestClass testObject;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&testObject, argc, argv);                                                        \
    }
