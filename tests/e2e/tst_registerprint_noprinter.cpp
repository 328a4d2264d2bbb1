/*
 * Checks that triggering print on the register page with no printer available shows exactly one
 * critical "No Printer Available!" message. It also checks that no selection dialog or other modal
 * widget stays open, and that the page's named controls stay enabled or shown. A
 * MessageBoxAnswerer records each message box and answers it with the button queued for it.
 * PrintClient::attach ties the page's Command113 to the selection dialog before the menu action
 * fires, and a second trigger shows that the command still works after the message.
 */
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include "printing/PrintClient.h"
#include "printing/PrinterSelection.h"
#include "register/frmCheck2.h"

#include <QAction>
#include <QApplication>
#include <QPrinterInfo>
#include <QPushButton>

using namespace quillane;
using namespace quillane::test;

// Runs with CUPS_SERVER pointing where no scheduler listens.
class tst_RegisterPrintNoPrinter : public QObject {
    Q_OBJECT

private slots:
    void messageOnceNoDialogControlsBack();
};

void tst_RegisterPrintNoPrinter::messageOnceNoDialogControlsBack()
{
    // This is a precondition: the checks below only mean something when no printer is visible, so
    // the test stops here otherwise.
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    frmCheck2 page;
    PrinterSelection dialog(PrinterSelection::PrinterSelection3);
    dialog.addClient(PrintClient::attach(&page, page.Command113));
    MessageBoxAnswerer boxes;
    // The answer is queued before the trigger because the message box appears inside the
    // synchronous trigger call.
    boxes.answerNext(QMessageBox::Ok);

    page.mnuPrint->trigger();

    // The seen list counts every box shown, and the unexpected list must stay empty.
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().first().title, QStringLiteral("No Printer Available!"));
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    QVERIFY(!dialog.isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(page.Command113->isEnabled());
    // Each named child must still be shown, and the name is used as the failure message.
    for (const char *name : { "Command10", "Command11", "Command12", "Command105", "Command9", "Comcheck",
             "CommandExit", "Label4", "Label2" })
        QVERIFY2(!page.findChild<QWidget *>(QString::fromLatin1(name))->isHidden(), name);

    // The command works again after the message.
    boxes.answerNext(QMessageBox::Ok);
    // A second box on the second trigger shows that the first attempt left nothing that blocks the
    // command.
    page.mnuPrint->trigger();
    QCOMPARE(boxes.seen().size(), 2);
    QVERIFY(boxes.unexpected().isEmpty());
}

QUILLANE_TEST_MAIN(tst_RegisterPrintNoPrinter)
#include "tst_registerprint_noprinter.moc"
