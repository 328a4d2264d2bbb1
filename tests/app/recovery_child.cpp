// A real run of the application for the restart tests: it logs in, opens the
// given page file, types the sample entries and leaves by the given way.
//   recovery_child CommandExit|mnuExit|frame|kill <page file>
// "kill" waits until the recovery copy is on disk, prints "ready" and runs on
// until the test kills it. The environment (HOME, XDG folders, platform)
// comes from the test that starts it.
#include "SampleEntries.h"
#include "app/Application.h"
#include "app/PageNavigator.h"
#include "register/PageRecoveryFile.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace quillane;

namespace {

void leave(Application &app, const QString &way)
{
    frmCheck2 *page = app.registerPage();
    if (way == QLatin1String("CommandExit")) {
        QTest::mouseClick(page->CommandExit, Qt::LeftButton);
    } else if (way == QLatin1String("mnuExit")) {
        QTest::keyClick(page->focusWidget(), Qt::Key_E, Qt::ControlModifier); // the field typed in last
    } else if (way == QLatin1String("frame")) {
        app.frame()->close();
    } else if (way == QLatin1String("kill")) {
        while (!PageRecoveryFile().exists())
            QTest::qWait(20);
        std::puts("ready");
        std::fflush(stdout);
    }
}

void drive(Application &app, const QString &way, const QString &pageFile)
{
    QTest::qWait(50); // the login window's activation
    CommonDialog::answerNextWith(pageFile);
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    while (CommonDialog::hasScriptedAnswers())
        QTest::qWait(5);
    test::typeSampleEntries(*app.registerPage());
    leave(app, way);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    test::prepareApplication();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    Application app;
    QTimer::singleShot(0, &app, [&app, args] { drive(app, args.at(1), args.at(2)); });
    if (!app.start())
        return 1;
    return qapp.exec();
}
