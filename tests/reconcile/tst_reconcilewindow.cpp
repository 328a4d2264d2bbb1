// The reconcile window through its real widgets: a statement chosen in the
// file dialog, the closing balance typed, the difference seen in red, a
// booking added to the register page and taken out with Ctrl+Z there,
// matches undone, and Finish recording the reconciliation.
#include "../pages/TestPages.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "reconcile/ReconcileWindow.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "statements/ReconciliationRecord.h"
#include "statements/StatementReader.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace quillane;
using Column = RegisterGrid::Column;

namespace {

// 1000.00, then: check 101 grocer 86.42; paycheck 1200.00; check 102 rent
// 700.00 (outstanding); gift 50.00 (in transit). Register balance 1463.58.
QStringList marchPage()
{
    // The register balance works out as 1000 − 86.42 + 1200 − 700 + 50 = 1463.58. Each row gives a
    // check number, a date, a description, a payment and a deposit, followed by one empty field.
    return test::pageTexts(QStringLiteral("1000"),
                           {{QStringLiteral("101"), QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                             QStringLiteral("86.42"), {}, {}},
                            {{}, QStringLiteral("3/5/2026"), QStringLiteral("Paycheck"), {}, QStringLiteral("1200"), {}},
                            {QStringLiteral("102"), QStringLiteral("3/10/2026"), QStringLiteral("Rent"),
                             QStringLiteral("700"), {}, {}},
                            {{}, QStringLiteral("3/28/2026"), QStringLiteral("Gift"), {}, QStringLiteral("50"), {}}});
}

// As banks write QIF: M/D'YY dates, thousands separators, no closing balance.
// The bank saw the grocer's check and the paycheck, and took a 5.00 fee.
const char kMarchQif[] = "!Type:Bank\r\n"
                         "D3/3'26\r\nT-86.42\r\nN101\r\nPGROCER\r\n^\r\n"
                         "D3/5'26\r\nT1,200.00\r\nPPAYCHECK\r\n^\r\n"
                         "D3/31'26\r\nT-5.00\r\nPService fee\r\n^\r\n";

// OFX 1.02 as banks write it: SGML without closing tags, CRLF line ends.
QByteArray marchOfx(const QByteArray &account)
{
    // The account is placed in ACCTID. The bookings are the QIF's three, 1000 − 86.42 + 1200 − 5 =
    // 2108.58, which is the LEDGERBAL that the window takes as the closing balance.
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
           "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
           "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20260401"
           "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n"
           "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1"
           "<ACCTID>" + account + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20260301<DTEND>20260331\r\n"
           "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260303<TRNAMT>-86.42<FITID>G1<CHECKNUM>101<NAME>GROCER</STMTTRN>\r\n"
           "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260305<TRNAMT>1200.00<FITID>P1<NAME>PAYCHECK</STMTTRN>\r\n"
           "<STMTTRN><TRNTYPE>FEE<DTPOSTED>20260331<TRNAMT>-5.00<FITID>F1<NAME>Service fee</STMTTRN>\r\n"
           "</BANKTRANLIST><LEDGERBAL><BALAMT>2108.58<DTASOF>20260331</LEDGERBAL></STMTRS></STMTTRNRS>\r\n"
           "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// This uses the same strong-red thresholds as the CSV dialog test: red above 150, green and blue
// below 80.
int redPixels(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    return count;
}

// This press does not activate the window first, so callers must have the button's window active
// or hasFocus fails.
void press(QWidget *button)
{
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

} // namespace

// Every test runs against the March page, both on disk and on screen, and a QIF statement in a
// fresh folder.
class ReconcileWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closingBalanceGivesTheDifference_data();
    void closingBalanceGivesTheDifference();
    void addedRowIsUndoneOnTheRegisterPage();
    void unmatchIsUndoneInTheWindow();
    void finishRecordsTheReconciliation();
    void unreadableStatementSaysWhy();
    void anotherAccountIsAskedAbout_data();
    void anotherAccountIsAskedAbout();
    void fullPageIsSavedWhenFullAndTheBookingGoesOnTheNewPage_data();
    void fullPageIsSavedWhenFullAndTheBookingGoesOnTheNewPage();
    void pageFiledAwayKeepsItsRowsUnderItsNewName();
    void unreadablePageIsLeftOutWithAWarning();
    void stopEndsTheReadingOfALongStatement();

private:
    // Opens the window over the folder and reads the statement chosen in
    // the file dialog, as the user does with the keyboard.
    void openAndRead(const QString &statementFile);
    // Returns null if the grid cell is not a QLineEdit, because qobject_cast returns null on a
    // type mismatch.
    QLineEdit *field(int row, Column column) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmCheck2> m_page;
    std::unique_ptr<ReconcileWindow> m_window;
};

void ReconcileWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The page file on disk and the page on screen hold the same rows, so matching and adding work
    // on the same data.
    test::savePage(m_dir->filePath(QStringLiteral("Page1.cbk")), marchPage());
    QFile qif(m_dir->filePath(QStringLiteral("March 2026.qif")));
    QVERIFY(qif.open(QIODevice::WriteOnly));
    qif.write(kMarchQif);
    qif.close();
    m_page = std::make_unique<frmCheck2>();
    m_page->setPageTexts(marchPage());
    m_page->show();
}

void ReconcileWindowTest::cleanup()
{
    // The window holds the page's pointer, so it is destroyed first, then the page, then the
    // folder.
    m_window.reset();
    m_page.reset();
    m_dir.reset();
}

QLineEdit *ReconcileWindowTest::field(int row, Column column) const
{
    return qobject_cast<QLineEdit *>(m_page->field(RegisterGrid::field(row, column)));
}

void ReconcileWindowTest::openAndRead(const QString &statementFile)
{
    // Calling this a second time replaces the window; the new one is built before the old one is
    // destroyed.
    m_window = std::make_unique<ReconcileWindow>(m_dir->path(), m_page.get(), m_dir->filePath(QStringLiteral("Page1.cbk")));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    CommonDialog::answerNextWith(m_dir->filePath(statementFile));
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileChoose")));
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    // Once the statement is shown, the busy indicator is hidden.
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("reconcileBusy"))->isVisible());
}

void ReconcileWindowTest::closingBalanceGivesTheDifference_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("hints");

    // 2108.58 + 50.00 in transit - 700.00 outstanding = 1458.58 against 1463.58.
    QTest::newRow("the fee is missing") << "2,108.58" << "Difference: -5.00" << true << false << 1;
    QTest::newRow("balances") << "2113.58" << "Difference: 0.00" << false << true << 0;
    // 2113.49 + 50 − 700 = 1463.49 against 1463.58 gives −0.09; a small difference still counts as
    // unbalanced.
    QTest::newRow("nine cents") << "2113.49" << "Difference: -0.09" << true << false << 1;
    // "21o8" has a letter o, so it reads as no number: the label asks for the balance, with no
    // red, no Finish and no hint.
    QTest::newRow("unreadable") << "21o8" << "Difference: (type the closing balance)" << false << false << 0;
}

void ReconcileWindowTest::closingBalanceGivesTheDifference()
{
    openAndRead(QStringLiteral("March 2026.qif"));
    auto *closing = m_window->findChild<QLineEdit *>(QStringLiteral("reconcileClosing"));
    QVERIFY(closing->hasFocus()); // the file has none: the user types it
    // Grocer and paycheck match, the fee is the bank's only, and rent and gift are the register's
    // only.
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileMatched"))->topLevelItemCount(), 2);
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileBankOnly"))->topLevelItemCount(), 1);
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileRegisterOnly"))->topLevelItemCount(), 2);
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileAmbiguous"))->topLevelItemCount(), 0);

    QFETCH(QString, typed);
    // The closing field has focus, so the typed characters land in it.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    auto *difference = m_window->findChild<QLabel *>(QStringLiteral("reconcileDifference"));
    QTEST(difference->text(), "difference");
    QFETCH(bool, red);
    if (red)
        QVERIFY(redPixels(difference) > 20);
    else
        QCOMPARE(redPixels(difference), 0);
    QTEST(m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"))->isEnabled(), "finish");
    QTEST(m_window->findChild<QListWidget *>(QStringLiteral("reconcileHints"))->count(), "hints");
}

void ReconcileWindowTest::addedRowIsUndoneOnTheRegisterPage()
{
    openAndRead(QStringLiteral("March 2026.qif"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2108.58"));
    auto *difference = m_window->findChild<QLabel *>(QStringLiteral("reconcileDifference"));
    auto *bankOnly = m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileBankOnly"));
    QCOMPARE(bankOnly->currentItem()->text(2), QStringLiteral("Service fee"));

    // Add puts the current bank-only booking, the fee, on the first free row, row 5 after the four
    // rows in use. The fee goes in as a payment, and the balance becomes 1463.58 − 5.00 = 1458.58,
    // which balances against 2108.58.
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileAdd")));
    QCOMPARE(field(5, Column::Description)->text(), QStringLiteral("Service fee"));
    QCOMPARE(field(5, Column::Payment)->text(), QStringLiteral("5.00"));
    QCOMPARE(field(5, Column::Deposit)->text(), QString());
    QCOMPARE(m_page->fieldText(5, Column::Balance), QStringLiteral("1458.58"));
    QCOMPARE(bankOnly->topLevelItemCount(), 0);
    QCOMPARE(difference->text(), QStringLiteral("Difference: 0.00"));
    QCOMPARE(redPixels(difference), 0);
    QVERIFY(m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"))->isEnabled());

    // Ctrl+Z on the register page, wherever the cursor is there.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    // Focus is put in a different row's field, so the Ctrl+Z must reach the added row rather than
    // this field's own edits.
    field(2, Column::Description)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    // The undo clears row 5, returns the fee to the bank-only list, and brings back the −5.00
    // difference and the disabled Finish.
    QCOMPARE(field(5, Column::Description)->text(), QString());
    QCOMPARE(field(5, Column::Payment)->text(), QString());
    QCOMPARE(field(2, Column::Description)->text(), QStringLiteral("Paycheck"));
    QCOMPARE(bankOnly->topLevelItemCount(), 1);
    QCOMPARE(difference->text(), QStringLiteral("Difference: -5.00"));
    QVERIFY(redPixels(difference) > 20);
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"))->isEnabled());

    // Once undone, Ctrl+Z is the field's own again.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    // The "x" typed into the field is taken back by its own undo, which leaves "Paycheck".
    QCOMPARE(field(2, Column::Description)->text(), QStringLiteral("Paycheck"));
}

void ReconcileWindowTest::unmatchIsUndoneInTheWindow()
{
    openAndRead(QStringLiteral("March 2026.qif"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2108.58"));
    auto *matched = m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileMatched"));
    auto *registerOnly = m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileRegisterOnly"));
    auto *difference = m_window->findChild<QLabel *>(QStringLiteral("reconcileDifference"));
    matched->setFocus(Qt::TabFocusReason);
    // The second matched item is the paycheck; the first is the grocer's check.
    QTest::keyClick(matched, Qt::Key_Down); // the paycheck
    QCOMPARE(matched->currentItem()->text(2), QStringLiteral("PAYCHECK"));
    // After Unmatch, the paycheck is both the bank's only and an outstanding deposit: 2108.58 +
    // (1200 + 50) − 700 = 2658.58 against 1463.58 gives 1195.00.
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileUnmatch")));
    QCOMPARE(matched->topLevelItemCount(), 1);
    QCOMPARE(registerOnly->topLevelItemCount(), 3);
    QCOMPARE(difference->text(), QStringLiteral("Difference: 1195.00"));

    // Matched again by hand: the paycheck with its row.
    auto *bankOnly = m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileBankOnly"));
    bankOnly->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bankOnly, Qt::Key_Home);
    // Home makes the paycheck current, the first item in the bank-only list.
    QCOMPARE(bankOnly->currentItem()->text(2), QStringLiteral("PAYCHECK"));
    registerOnly->setFocus(Qt::TabFocusReason);
    // End and then Home make the first register-only item current through key moves: the 1200.00
    // deposit.
    QTest::keyClick(registerOnly, Qt::Key_End);
    QTest::keyClick(registerOnly, Qt::Key_Home);
    QCOMPARE(registerOnly->currentItem()->text(2), QStringLiteral("1200.00"));
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileMatch")));
    QCOMPARE(matched->topLevelItemCount(), 2);
    QCOMPARE(difference->text(), QStringLiteral("Difference: -5.00"));

    // Ctrl+Z in the window takes back the match, then the unmatch.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(matched->topLevelItemCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(matched->topLevelItemCount(), 2);
    QCOMPARE(registerOnly->topLevelItemCount(), 2);
    QCOMPARE(difference->text(), QStringLiteral("Difference: -5.00"));
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("reconcileUndo"))->isEnabled());
}

void ReconcileWindowTest::finishRecordsTheReconciliation()
{
    openAndRead(QStringLiteral("March 2026.qif"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2108.58"));
    auto *finish = m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"));
    // Finish stays disabled until the fee is added and the difference is 0.00.
    QVERIFY(!finish->isEnabled());
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileAdd")));
    QVERIFY(finish->isEnabled());
    QSignalSpy reconciled(m_window.get(), &ReconcileWindow::reconciled);
    press(finish);
    // Finish emits reconciled once and hides the window.
    QCOMPARE(reconciled.size(), 1);
    QVERIFY(!m_window->isVisible());

    QString error;
    const QVector<Reconciliation> record = ReconciliationRecord::load(m_dir->path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.at(0).statementFile, QStringLiteral("March 2026.qif"));
    QCOMPARE(record.at(0).closingBalance.toString(2), QStringLiteral("2108.58"));
    // Grocer, paycheck and the added fee are recorded as cleared; the fee's entry names Page1.cbk
    // and row 5. All three bank bookings are recorded as seen.
    QCOMPARE(record.at(0).cleared.size(), 3);
    QCOMPARE(record.at(0).cleared.at(2).pageFile, QStringLiteral("Page1.cbk"));
    QCOMPARE(record.at(0).cleared.at(2).row, 5);
    QCOMPARE(record.at(0).seenIds.size(), 3);

    // The same statement again: every booking was seen, nothing is added twice.
    openAndRead(QStringLiteral("March 2026.qif"));
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileBankOnly"))->topLevelItemCount(), 0);
    QCOMPARE(m_window->session()->result().seenBefore.size(), 3);
}

void ReconcileWindowTest::unreadableStatementSaysWhy()
{
    QFile bad(m_dir->filePath(QStringLiteral("notes.qif")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("this is no statement\n");
    bad.close();
    test::MessageBoxAnswerer answerer;
    // The error message box is answered with Ok. It must be the only message, it must name the
    // file, and it must leave no session, a disabled Finish and no record file.
    answerer.answerNext(QMessageBox::Ok);
    openAndRead(QStringLiteral("notes.qif"));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen().at(0).text.contains(QStringLiteral("notes.qif")), qPrintable(answerer.seen().at(0).text));
    QVERIFY(!m_window->session());
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"))->isEnabled());
    QVERIFY(!QFile::exists(ReconciliationRecord::fileNameIn(m_dir->path())));
}

void ReconcileWindowTest::anotherAccountIsAskedAbout_data()
{
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goOn");
    // Only a statement for another account asks; goOn gives the answer, Yes to go on or No to
    // stop.
    QTest::newRow("the same account") << QByteArray("ACCT-1") << false << true;
    QTest::newRow("another, go on") << QByteArray("ACCT-2") << true << true;
    QTest::newRow("another, stop") << QByteArray("ACCT-2") << true << false;
}

void ReconcileWindowTest::anotherAccountIsAskedAbout()
{
    Reconciliation february;
    february.statementFile = QStringLiteral("February.ofx");
    {
        // The account as the reader names it, from last month's file.
        QFile last(m_dir->filePath(QStringLiteral("February.ofx")));
        QVERIFY(last.open(QIODevice::WriteOnly));
        last.write(marchOfx("ACCT-1"));
        last.close();
        // The account is read from a real file so that the record holds it in the reader's form,
        // which contains the raw ACCTID.
        const StatementResult read = readStatementFile(last.fileName());
        QVERIFY2(read.ok(), qPrintable(read.error));
        february.accountId = read.statement->accountId;
        QVERIFY(february.accountId.contains(QStringLiteral("ACCT-1")));
    }
    february.periodStart = QDate(2026, 2, 1);
    february.periodEnd = QDate(2026, 2, 28);
    february.finished = QDate(2026, 3, 2);
    // append returns an empty string when the record is written.
    QCOMPARE(ReconciliationRecord::append(m_dir->path(), february), QString());
    QFETCH(QByteArray, account);
    QFile ofx(m_dir->filePath(QStringLiteral("March.ofx")));
    QVERIFY(ofx.open(QIODevice::WriteOnly));
    ofx.write(marchOfx(account));
    ofx.close();

    QFETCH(bool, asked);
    QFETCH(bool, goOn);
    test::MessageBoxAnswerer answerer;
    if (asked)
        answerer.answerNext(goOn ? QMessageBox::Yes : QMessageBox::No);
    openAndRead(QStringLiteral("March.ofx"));
    // There must be one message when the accounts differ and none when they match. On failure, the
    // message's text is printed.
    QVERIFY2(answerer.seen().size() == (asked ? 1 : 0), qPrintable(answerer.seen().isEmpty() ? QString() : answerer.seen().at(0).text));
    if (asked)
        QVERIFY(answerer.seen().at(0).text.contains(QStringLiteral("ACCT-1")));
    // A session exists only if the user went on, or if the accounts matched.
    QCOMPARE(m_window->session() != nullptr, goOn);
    if (!goOn)
        return;
    // The closing balance is the file's own, and the fee is the difference.
    auto *closing = m_window->findChild<QLineEdit *>(QStringLiteral("reconcileClosing"));
    QCOMPARE(closing->text(), QStringLiteral("2108.58"));
    // The closing balance comes from the OFX file's LEDGERBAL and cannot be edited.
    QVERIFY(closing->isReadOnly());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("reconcileDifference"))->text(),
             QStringLiteral("Difference: -5.00"));
}

void ReconcileWindowTest::fullPageIsSavedWhenFullAndTheBookingGoesOnTheNewPage_data()
{
    // The data row gives the answer to the full-page question: Yes saves the page and adds the
    // booking to a new page, No leaves everything as it was.
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes: saved, added to the new page") << true;
    QTest::newRow("no: nothing changes") << false;
}

void ReconcileWindowTest::fullPageIsSavedWhenFullAndTheBookingGoesOnTheNewPage()
{
    // 31 rows of 1.00 each on the page on screen: 969.00 at the end.
    QVector<test::TestRow> rows;
    for (int k = 1; k <= 31; ++k)
        rows.append({{}, QStringLiteral("2/%1/2026").arg(std::min(k, 28)), QStringLiteral("Row %1").arg(k),
                     QStringLiteral("1"), {}, {}});
    const QStringList full = test::pageTexts(QStringLiteral("1000"), rows);
    m_page->setPageTexts(full);
    openAndRead(QStringLiteral("March 2026.qif"));
    auto *bankOnly = m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileBankOnly"));
    QCOMPARE(bankOnly->currentItem()->text(2), QStringLiteral("Service fee"));

    QFETCH(bool, yes);
    test::MessageBoxAnswerer answerer;
    answerer.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
    const QString oldPage = m_dir->filePath(QStringLiteral("OldPage1.cbk"));
    // Only on Yes does the register open its save dialog, which gets the OldPage1.cbk path as its
    // answer.
    if (yes)
        CommonDialog::answerNextWith(oldPage); // the register's own save dialog
    QSignalSpy freshPage(m_page.get(), &frmCheck2::newPageStarted);
    // Adding to a full page asks one question, "Save this page when Full", and no message box may
    // arrive that the answerer did not expect.
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileAdd")));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen().at(0).text.contains(QStringLiteral("Save this page when Full")),
             qPrintable(answerer.seen().at(0).text));
    QVERIFY(answerer.unexpected().isEmpty());
    // On No, the page's texts are unchanged, no file is written, the fee stays the bank's only,
    // and the status mentions that the page is full.
    if (!yes) {
        QCOMPARE(m_page->pageTexts(), full);
        QVERIFY(!QFile::exists(oldPage));
        QCOMPARE(bankOnly->topLevelItemCount(), 1);
        QVERIFY(m_window->findChild<QLabel *>(QStringLiteral("reconcileStatus"))->text().contains(QStringLiteral("full")));
        return;
    }
    // The fresh page and the emptied bank-only list are polled, because they may arrive after the
    // event loop turns.
    QTRY_COMPARE(freshPage.size(), 1);
    QTRY_COMPARE(bankOnly->topLevelItemCount(), 0);
    // The file chosen for the full page came from a save dialog.
    QVERIFY(CommonDialog::lastRequest().save);
    // The full page as it was, in the file chosen; the fresh page starts
    // where it ended, with the booking as its first row.
    const FieldFileLoadResult saved = NamedFieldFile::load(oldPage);
    QVERIFY(saved.ok());
    // The saved file, read back with the grid's key names, equals the full page's texts exactly.
    const std::optional<QStringList> savedTexts = saved.set()->readEach(RegisterGrid::keyNames());
    QVERIFY(savedTexts);
    QCOMPARE(*savedTexts, full);
    QCOMPARE(field(31, Column::Description)->text(), QString());
    QCOMPARE(field(1, Column::Description)->text(), QStringLiteral("Service fee"));
    QCOMPARE(field(1, Column::Payment)->text(), QStringLiteral("5.00"));
    QCOMPARE(m_page->fieldText(1, Column::Balance), QStringLiteral("964")); // 969 carried, less the fee

    // Ctrl+Z on the fresh page takes the row out, and the booking is the bank's only again.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    field(3, Column::Description)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field(1, Column::Description)->text(), QString());
    QCOMPARE(bankOnly->topLevelItemCount(), 1);
}

// The page on screen is Page1.cbk, full: the fee goes on a fresh page after
// "Save this page when Full" files the full one away as OldPage1.cbk. What
// Finish records names the file each row now sits in.
void ReconcileWindowTest::pageFiledAwayKeepsItsRowsUnderItsNewName()
{
    // The four March rows plus 27 April rows dated 4/2/2026 fill all 31 rows.
    QVector<test::TestRow> rows {{QStringLiteral("101"), QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                                  QStringLiteral("86.42"), {}, {}},
                                 {{}, QStringLiteral("3/5/2026"), QStringLiteral("Paycheck"), {}, QStringLiteral("1200"), {}},
                                 {QStringLiteral("102"), QStringLiteral("3/10/2026"), QStringLiteral("Rent"),
                                  QStringLiteral("700"), {}, {}},
                                 {{}, QStringLiteral("3/28/2026"), QStringLiteral("Gift"), {}, QStringLiteral("50"), {}}};
    for (int k = 5; k <= 31; ++k) // after the statement's end
        rows.append({{}, QStringLiteral("4/2/2026"), QStringLiteral("April %1").arg(k), QStringLiteral("1"), {}, {}});
    const QString page1 = m_dir->filePath(QStringLiteral("Page1.cbk"));
    test::savePage(page1, test::pageTexts(QStringLiteral("1000"), rows));
    // The page is opened through the register's own Open command with its dialog answered, so the
    // page on screen is tied to Page1.cbk on disk.
    CommonDialog::answerNextWith(page1);
    m_page->runOpenCommand();
    QCOMPARE(field(31, Column::Description)->text(), QStringLiteral("April 31"));

    openAndRead(QStringLiteral("March 2026.qif"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2108.58"));
    test::MessageBoxAnswerer answerer;
    // Yes answers the full-page question, and the register's save dialog files the full page away
    // as OldPage1.cbk.
    answerer.answerNext(QMessageBox::Yes);
    CommonDialog::answerNextWith(m_dir->filePath(QStringLiteral("OldPage1.cbk")));
    QSignalSpy freshPage(m_page.get(), &frmCheck2::newPageStarted);
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileAdd")));
    QTRY_COMPARE(freshPage.size(), 1);
    QTRY_COMPARE(field(1, Column::Description)->text(), QStringLiteral("Service fee"));

    auto *finish = m_window->findChild<QPushButton *>(QStringLiteral("reconcileFinish"));
    QTRY_VERIFY(finish->isEnabled());
    // The window is made active again before Finish is pressed, because press here does not
    // activate it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    press(finish);
    QString error;
    const QVector<Reconciliation> record = ReconciliationRecord::load(m_dir->path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(record.size(), 1);
    QStringList cleared;
    for (const ClearedRow &row : record.first().cleared)
        cleared.append(QStringLiteral("%1 row %2").arg(row.pageFile).arg(row.row));
    // Sorting makes the order of the record irrelevant. Grocer and paycheck, rows 1 and 2, are
    // named under OldPage1.cbk, and the fee at row 1 of the fresh page under Page1.cbk.
    cleared.sort();
    QCOMPARE(cleared, (QStringList {QStringLiteral("OldPage1.cbk row 1"), QStringLiteral("OldPage1.cbk row 2"),
                                    QStringLiteral("Page1.cbk row 1")}));
}

void ReconcileWindowTest::unreadablePageIsLeftOutWithAWarning()
{
    QFile damaged(m_dir->filePath(QStringLiteral("Page2.cbk")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // This file is not a page, so reading the folder fails on it alone.
    damaged.write("\x01\x02 this is no page");
    damaged.close();
    openAndRead(QStringLiteral("March 2026.qif"));
    QVERIFY(m_window->session()); // the reconcile goes on with the pages that read
    // Both matches still come from Page1.cbk.
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("reconcileMatched"))->topLevelItemCount(), 2);
    auto *skipped = m_window->findChild<QLabel *>(QStringLiteral("reconcileSkipped"));
    QVERIFY(skipped->isVisible());
    QVERIFY2(skipped->text().contains(QStringLiteral("Page2.cbk")), qPrintable(skipped->text()));
    // The warning is visible, names the file that did not read, and is shown in red.
    QVERIFY(redPixels(skipped) > 20);

    // A folder whose pages all read shows no warning.
    QVERIFY(QFile::remove(damaged.fileName()));
    openAndRead(QStringLiteral("March 2026.qif"));
    // A new window over the same folder, once the damaged file is gone, has the warning hidden.
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("reconcileSkipped"))->isVisible());
}

void ReconcileWindowTest::stopEndsTheReadingOfALongStatement()
{
    // Far more bookings than are read between two looks at Stop.
    QFile csv(m_dir->filePath(QStringLiteral("Long.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    QByteArray text = "Date,Description,Amount\n";
    for (int k = 0; k < 300000; ++k)
        text += "3/" + QByteArray::number(k % 28 + 1) + "/2026,Coffee " + QByteArray::number(k) + ",-1.25\n";
    csv.write(text);
    csv.close();
    // The page's texts before reading, compared at the end to show that stopping changed nothing.
    const QStringList before = m_page->pageTexts();

    m_window = std::make_unique<ReconcileWindow>(m_dir->path(), m_page.get(), m_dir->filePath(QStringLiteral("Page1.cbk")));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    CommonDialog::answerNextWith(csv.fileName());
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileChoose")));
    // Right after the press, the window is still reading: Stop and the busy indicator are visible
    // and Choose is disabled.
    QVERIFY(m_window->isReading());
    auto *stop = m_window->findChild<QPushButton *>(QStringLiteral("reconcileCancel"));
    QVERIFY(stop->isVisible());
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("reconcileBusy"))->isVisible());
    QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("reconcileChoose"))->isEnabled());
    QCOMPARE(stop->accessibleName(), QStringLiteral("Stop reading the statement"));
    press(stop); // by the keyboard, while the worker reads
    // statementShown is emitted even when reading stops, so the test waits on it as for a finished
    // read.
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("reconcileStatus"))->text(),
             QStringLiteral("Reading stopped; nothing was changed."));
    // Stopping leaves no session, hides Stop, leaves the page untouched and writes no record.
    QVERIFY(!m_window->session());
    QVERIFY(!stop->isVisible());
    QCOMPARE(m_page->pageTexts(), before);
    QVERIFY(!QFile::exists(ReconciliationRecord::fileNameIn(m_dir->path())));
    // The window is free again: the next statement reads.
    QSignalSpy again(m_window.get(), &ReconcileWindow::statementShown);
    CommonDialog::answerNextWith(m_dir->filePath(QStringLiteral("March 2026.qif")));
    // After a stopped read, Choose works again and the QIF reads into a session.
    press(m_window->findChild<QPushButton *>(QStringLiteral("reconcileChoose")));
    QTRY_COMPARE_WITH_TIMEOUT(again.size(), 1, 10000);
    QVERIFY(m_window->session());
}

QUILLANE_TEST_MAIN(ReconcileWindowTest)
#include "tst_reconcilewindow.moc"
