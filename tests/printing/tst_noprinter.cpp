/*
 * Checks, for both dialog variants, that a print request made with no printer installed shows
 * exactly one critical message and hands everything back: no window stays visible, the request is
 * withdrawn, the flag is enabled, the paper-hidden controls show again and printFinished fires
 * once.
 */
#include "TestPage.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QSignalSpy>

using namespace quillane;
using namespace quillane::test;

// Runs with CUPS_SERVER pointing where no scheduler listens.
class tst_NoPrinter : public QObject {
    Q_OBJECT

private slots:
    void messageOnceAndRequestWithdrawn_data();
    void messageOnceAndRequestWithdrawn();
};

void tst_NoPrinter::messageOnceAndRequestWithdrawn_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("PrinterSelection3") << int(PrinterSelection::PrinterSelection3);
    QTest::newRow("PrinterSelection4") << int(PrinterSelection::PrinterSelection4);
}

void tst_NoPrinter::messageOnceAndRequestWithdrawn()
{
    QFETCH(int, variant);
    // Precondition from the environment: with no scheduler reachable, no printers are listed.
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    PrinterSelection dialog((PrinterSelection::Variant(variant)));
    TestPage page(QStringLiteral("frmCheck2"));
    auto *client = new PrintClient(&page, page.flag);
    dialog.addClient(client);
    QSignalSpy finished(client, &PrintClient::printFinished);
    MessageBoxAnswerer boxes;
    // The one box expected is answered with Ok.
    boxes.answerNext(QMessageBox::Ok);

    client->requestPrint(page.hiddenForPaper());

    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().first().title, QStringLiteral("No Printer Available!"));
    // Compared character for character, including the two spaces and the CR LF pairs.
    QCOMPARE(boxes.seen().first().text,
        QStringLiteral("No Printers Are  Installed!\r\n\r\n"
                       "You must install at least one printer before you can print!"));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    QVERIFY(!dialog.isVisible());
    // Every top-level window is checked, not just the dialog, so no other window may open either.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    QVERIFY(!client->isRequested());
    QVERIFY(page.flag->isEnabled());
    QVERIFY(!page.button->isHidden());
    QVERIFY(!page.help->isHidden());
    QCOMPARE(finished.count(), 1);
}

QUILLANE_TEST_MAIN(tst_NoPrinter)
#include "tst_noprinter.moc"
