#include "app/Application.h"
#include "app/PageNavigator.h"
#include "cardsafe/frmCheck4.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/frmLogin.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

using namespace quillane;

// What a desktop reads to find the program's menu entry and icon: the desktop
// file name, the window class, and the icon every window carries.
class TestWindowIdentity : public QObject {
    Q_OBJECT
private slots:
    void namesMatchTheDesktopEntry();
    void desktopEntryOpensPageFiles();
    void everyWindowCarriesTheApplicationIcon();
};

namespace {
QString appResource(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("QUILLANE_SOURCE_DIR")) + QStringLiteral("/resources/app/") + name;
}

QString desktopEntryValue(const QString &key)
{
    QFile file(appResource(QStringLiteral("quillane.desktop")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("<no desktop entry>");
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QStringLiteral("<no %1>").arg(key);
}

// The installed theme icon as a desktop draws it.
QImage themeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(appResource(QStringLiteral("quillane.svg")));
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, size, size));
    return image;
}

QImage iconImage(const QIcon &icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

void TestWindowIdentity::namesMatchTheDesktopEntry()
{
    Application app;
    // Wayland's app id, and what X11 desktops read to find the entry.
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
        QFileInfo(appResource(QStringLiteral("quillane.desktop"))).fileName());
    // The X11 window class is the application name (show-login reads it from a real window).
    QCOMPARE(QGuiApplication::applicationName(), desktopEntryValue(QStringLiteral("StartupWMClass")));
}

void TestWindowIdentity::desktopEntryOpensPageFiles()
{
    // A file manager passes the page double-clicked as the one argument the
    // program reads as a page to open.
    const QString exec = desktopEntryValue(QStringLiteral("Exec"));
    QCOMPARE(exec, QStringLiteral("quillane %f"));
    const QStringList types = desktopEntryValue(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(types, QStringList { QStringLiteral("application/x-quillane-page") });

    // That type is defined by the file installed beside the entry, for *.cbk.
    QFile definition(appResource(QStringLiteral("quillane-mime.xml")));
    QVERIFY(definition.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&definition);
    QString type;
    QStringList globs;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            globs << xml.attributes().value(QLatin1String("pattern")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(type, types.first());
    QCOMPARE(globs, QStringList { QStringLiteral("*.cbk") });
}

void TestWindowIdentity::everyWindowCarriesTheApplicationIcon()
{
    Application app;
    CommonDialog::cancelNext(); // the Open that follows the login
    QVERIFY(app.start());
    QTest::qWait(0);
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    QTest::qWait(0);
    frmCheck2 *page = app.registerPage();
    QVERIFY(page);
    for (const char *button : { "Command12", "Command105", "Command9" })
        QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    frmCheck4 *card = app.pages()->cardPage();
    QVERIFY(card);
    QTest::mouseClick(card->ComDecrypt, Qt::LeftButton);

    const QStringList expected = { "frmLogin", "frmChangePass", "MDIForm1", "CalculatorForm", "frmCalendar",
        "PrinterSelection3", "PrinterSelection4", "frmmainFileEncript" };
    const QImage wanted = themeIcon(48);
    QVERIFY(wanted.pixelColor(30, 8).alpha() > 0); // the page outline, so the picture is not empty
    QStringList seen;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog)
            continue;
        seen << window->objectName();
        QVERIFY2(iconImage(window->windowIcon(), 48) == wanted, qPrintable(window->objectName()));
    }
    for (const QString &name : expected)
        QVERIFY2(seen.contains(name), qPrintable(name + " not among " + seen.join(' ')));
}

QUILLANE_TEST_MAIN(TestWindowIdentity)
#include "tst_windowidentity.moc"
