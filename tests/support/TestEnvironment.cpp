#include "TestEnvironment.h"

#include "common/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdlib>

namespace quillane::test {
namespace {
QTemporaryDir *temporaryHome()
{
    static QTemporaryDir *dir = new QTemporaryDir(QDir::tempPath() + "/quillane-test-XXXXXX");
    return dir;
}
} // namespace

void prepareProcess()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray home = temporaryHome()->path().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    qputenv("XDG_DOCUMENTS_DIR", home + "/Documents");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    QDir(temporaryHome()->path()).mkpath("Documents");
    QDir(temporaryHome()->path()).mkpath("runtime");
    QFile::setPermissions(
        home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("LC_ALL", "en_US.UTF-8");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void prepareApplication()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyApplicationLook();
}

QString homePath()
{
    return temporaryHome()->path();
}

QString fixturePath(const QString &relative)
{
    return QString::fromLocal8Bit(qgetenv("QUILLANE_TEST_FIXTURES")) + QLatin1Char('/') + relative;
}

} // namespace quillane::test
