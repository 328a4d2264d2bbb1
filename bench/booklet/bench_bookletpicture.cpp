// How long the program side of a booklet print takes: recording the shaded
// window (grid, marks, slider panel, example panel) as drawing commands, as
// a print does; and one layout pass.

#include "booklet/frmCheck.h"
#include "common/Fonts.h"
#include "printing/WindowPrinter.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtTest>

using namespace quillane;

class BenchBookletPicture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        installFontSubstitutions();
    }

    void recordPrintedPage()
    {
        frmCheck page;
        QBENCHMARK
        {
            const QPicture picture = windowPicture(&page);
            QVERIFY(picture.size() > 0);
        }
    }

    void layoutPass()
    {
        frmCheck page;
        QBENCHMARK
        {
            page.Timer1->start();
            QMetaObject::invokeMethod(page.Timer1, "timeout", Qt::DirectConnection);
        }
    }
};

QTEST_MAIN(BenchBookletPicture)
#include "bench_bookletpicture.moc"
