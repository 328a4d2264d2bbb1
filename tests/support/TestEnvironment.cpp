/*
 * Gives each test process a throwaway home directory and settings locations, a fixed locale, Qt's
 * own dialogs instead of native ones, and an offscreen platform whose screens come from a JSON
 * file. prepareProcess() and useOffscreenScreens() only set environment variables and files, so
 * they must run before the QApplication reads them. prepareApplication() then applies the locale
 * and the application's look inside the running application.
 */
#include "TestEnvironment.h"

#include "common/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdlib>

namespace quillane::test {
namespace {
QTemporaryDir *temporaryHome()
{
    // The static is built on the first call, so every caller gets the same path. It is
    // heap-allocated and never deleted, so the directory is not removed at exit.
    static QTemporaryDir *dir = new QTemporaryDir(QDir::tempPath() + "/quillane-test-XXXXXX");
    return dir;
}
} // namespace

void prepareProcess()
{
    const QByteArray home = temporaryHome()->path().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    qputenv("XDG_DOCUMENTS_DIR", home + "/Documents");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    QDir(temporaryHome()->path()).mkpath("Documents");
    QDir(temporaryHome()->path()).mkpath("runtime");
    // Owner-only access on the runtime directory matches what QStandardPaths expects of
    // XDG_RUNTIME_DIR; with looser permissions it warns.
    QFile::setPermissions(
        home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("LC_ALL", "en_US.UTF-8");
    // Without native dialogs, message boxes are ordinary Qt widgets that event filters and QTest
    // can reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // A desktop monitor on which every window's own size fits.
    useOffscreenScreens({ { QStringLiteral("desktop"), QRect(0, 0, 1920, 1200) } });
}

void prepareApplication()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyApplicationLook();
}

void useOffscreenScreens(const QList<OffscreenScreen> &screens)
{
    QJsonArray list;
    for (const OffscreenScreen &screen : screens)
        list.append(QJsonObject { { "name", screen.name }, { "x", screen.geometry.x() },
            { "y", screen.geometry.y() }, { "width", screen.geometry.width() },
            { "height", screen.geometry.height() }, { "logicalDpi", 96 }, { "logicalBaseDpi", 96 }, { "dpr", 1 } });
    const QString config = homePath() + QStringLiteral("/offscreen-screens.json");
    QFile file(config);
    // WriteOnly truncates any earlier file, so a later call replaces the screens. Any failure to
    // open, write or flush stops the process.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject { { "screens", list } }).toJson()) < 0 || !file.flush())
        qFatal("cannot write the offscreen screens to %s", qPrintable(config));
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

QString homePath()
{
    return temporaryHome()->path();
}

QString fixturePath(const QString &relative)
{
    // For example, with the variable set to /fx, fixturePath("a.txt") gives /fx/a.txt; with it
    // unset, the result is /a.txt.
    return QString::fromLocal8Bit(qgetenv("QUILLANE_TEST_FIXTURES")) + QLatin1Char('/') + relative;
}

} // namespace quillane::test
