// Clear and "Save this page when Full" on a page whose balance stops short
// of rows with amounts, through the real page and the question it asks.
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quillane;

namespace {

using Column = RegisterGrid::Column;

// Each test wipes and recreates this folder in init, so the only files a test finds there are ones
// the page saved during that test.
QString documents()
{
    return test::homePath() + "/Documents";
}

// What the user saw while a question was up, and how it was answered.
struct Asked {
    // The number of question boxes the timer found and answered; it stays 0 when no modal box is
    // up once the wait is over.
    int boxes = 0;
    QString text;
    QStringList buttons;
    // The page's texts copied while the box was still open, so a test can show that nothing was
    // cleared before the user answered.
    QStringList pageWhileAsked;
};

// Answers the next question the way a person does: reads it for a while,
// then clicks the button with this text.
void answerAfterAWait(frmCheck2 &page, const QString &buttonText, Asked &asked)
{
    // QPointer becomes null if the page is destroyed before the timer fires, so the lambda then
    // does nothing.
    QPointer<frmCheck2> guarded(&page);
    // The timer is armed before press(), so it fires while any modal question that press() raises
    // is up. The 400 ms wait is also the window that aMendedPageIsNotAsked has to outlast.
    QTimer::singleShot(400, &page, [guarded, buttonText, &asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !guarded)
            return;
        ++asked.boxes;
        asked.text = box->text();
        asked.pageWhileAsked = guarded->pageTexts();
        // Every button's text is recorded, not just the one clicked, so tests can check the whole
        // set of choices offered.
        for (QAbstractButton *button : box->buttons()) {
            // Removing '&' drops the mnemonic marker, so a button shown as "&Cancel" matches
            // "Cancel".
            asked.buttons << button->text().remove(QLatin1Char('&'));
            if (button->text().remove(QLatin1Char('&')) == buttonText)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });
}

// The description is always filled so the row is not blank. The deposit defaults to empty, which
// also clears any deposit left from before.
void setRow(frmCheck2 &page, int row, const QString &payment, const QString &deposit = {})
{
    page.setFieldText(row, Column::Description, QStringLiteral("row %1").arg(row));
    page.setFieldText(row, Column::Payment, payment);
    page.setFieldText(row, Column::Deposit, deposit);
}

// Any text other than the two Clear names presses Command10, the save button.
void press(frmCheck2 &page, const QString &how)
{
    if (how == "Clear by mouse") {
        QTest::mouseClick(page.Command11, Qt::LeftButton);
    } else if (how == "Clear by Escape") {
        // Row 12 is past every row that fillBrokenPage fills, so Escape is pressed in a field
        // whose row is empty.
        QWidget *field = page.field(RegisterGrid::field(12, Column::Description));
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(page.Command10, Qt::LeftButton);
    }
}

QImage pageImage(frmCheck2 &page)
{
    // Focus is dropped before the grab so a caret or focus frame cannot make two grabs of an
    // unchanged page differ.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    return page.grab().toImage();
}

} // namespace

class TestCarryQuestion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cancelLeavesThePageToMend_data();
    void cancelLeavesThePageToMend();
    void carryTakesTheLastBalanceThatCanBeWorkedOut_data();
    void carryTakesTheLastBalanceThatCanBeWorkedOut();
    void rowsLeftOutAreNamed_data();
    void rowsLeftOutAreNamed();
    void aMendedPageIsNotAsked();

private:
    void fillBrokenPage();

    // init creates a fresh page for each test function and data row, and cleanup destroys it.
    std::unique_ptr<frmCheck2> m_page;
};

void TestCarryQuestion::init()
{
    QDir(documents()).removeRecursively();
    QVERIFY(QDir().mkpath(documents()));
    m_page = std::make_unique<frmCheck2>();
    // expandedTo keeps the size hint in any dimension where it is already larger than 940x720.
    m_page->resize(m_page->sizeHint().expandedTo(QSize(940, 720)));
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // The page is made the active window so that key clicks reach its focused field.
    QApplication::setActiveWindow(m_page.get());
}

void TestCarryQuestion::cleanup()
{
    // The page is destroyed before the check, so a dialog answer queued by acceptNext that no
    // dialog used makes the test fail.
    m_page.reset();
    QVERIFY(!CommonDialog::hasScriptedAnswers());
}

// Rows 1 to 3 count; row 4's "1,25" cannot be read, so rows 4 to 9 have no
// balance; row 10 is a note.
void TestCarryQuestion::fillBrokenPage()
{
    frmCheck2 &page = *m_page;
    page.setFieldText(RegisterGrid::kStartingBalanceField, "1000");
    setRow(page, 1, "10");
    setRow(page, 2, "20");
    setRow(page, 3, {}, "5.25");
    setRow(page, 4, "1,25");
    for (int row = 5; row <= 9; ++row)
        setRow(page, row, QString::number(row));
    page.setFieldText(10, Column::Description, "call the bank");
    // 1000 - 10 - 20 + 5.25 = 975.25. Row 4's comma amount cannot be read, so every balance from
    // row 4 through row 9 stays empty.
    QCOMPARE(page.fieldText(3, Column::Balance), QString("975.25"));
    QCOMPARE(page.fieldText(4, Column::Balance), QString());
    QCOMPARE(page.fieldText(9, Column::Balance), QString());
}

void TestCarryQuestion::cancelLeavesThePageToMend_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Clear by mouse") << "Clear by mouse";
    QTest::newRow("Clear by Escape") << "Clear by Escape";
    QTest::newRow("Save this page when Full") << "Save this page when Full";
}

void TestCarryQuestion::cancelLeavesThePageToMend()
{
    QFETCH(QString, how);
    frmCheck2 &page = *m_page;
    fillBrokenPage();
    // Setting this label lets the test also show that Cancel leaves the carried amount untouched.
    page.Label2->setText("123.45"); // a carry from an earlier page
    const QStringList before = page.pageTexts();
    const QImage shownBefore = pageImage(page);

    Asked asked;
    answerAfterAWait(page, "Cancel", asked);
    press(page, how);
    QCOMPARE(asked.boxes, 1);
    QCOMPARE(asked.pageWhileAsked, before); // nothing cleared while it asks
    QCOMPARE(asked.buttons.size(), 2);
    QVERIFY(asked.buttons.contains("Carry"));

    // Nothing saved, cleared or carried, now or once the carry would have come.
    QTest::qWait(100);
    QCOMPARE(page.pageTexts(), before);
    QVERIFY(!page.Timer2->isActive());
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList());
    QCOMPARE(pageImage(page), shownBefore);
}

void TestCarryQuestion::carryTakesTheLastBalanceThatCanBeWorkedOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Clear by mouse") << "Clear by mouse" << false;
    QTest::newRow("Clear by Escape") << "Clear by Escape" << false;
    QTest::newRow("Save this page when Full") << "Save this page when Full" << true;
}

void TestCarryQuestion::carryTakesTheLastBalanceThatCanBeWorkedOut()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    frmCheck2 &page = *m_page;
    fillBrokenPage();
    const QStringList full = page.pageTexts();

    Asked asked;
    answerAfterAWait(page, "Carry", asked);
    // Only the save path opens a file dialog, so only that path queues an answer for it.
    if (saved)
        CommonDialog::acceptNext(); // "OldPage1" as offered
    press(page, how);
    QCOMPARE(asked.boxes, 1);
    QCOMPARE(asked.pageWhileAsked, full);

    // The new page starts from row 3's balance, said in so many words.
    QTRY_COMPARE(page.fieldText(RegisterGrid::kStartingBalanceField), QString("975.25"));
    QCOMPARE(page.Label1->text(), QString("Last Balance"));
    QCOMPARE(page.Label2->text(), QString("975.25"));
    // Rows 4 to 9 are cleared along with the rows that counted, even though their amounts were
    // left out of the carry.
    for (int row = 1; row <= 9; ++row) {
        QCOMPARE(page.fieldText(row, Column::Payment), QString());
        QCOMPARE(page.fieldText(row, Column::Balance), QString());
    }
    // Only the save path writes OldPage1.cbk. The saved file holds the page as it was before the
    // carry, with field N equal to full[N - 1].
    const FieldFileLoadResult file = NamedFieldFile::load(documents() + "/OldPage1.cbk");
    QCOMPARE(file.ok(), saved);
    if (saved) {
        for (int field = 1; field <= RegisterGrid::kFieldCount; ++field)
            QCOMPARE(file.set()->read(RegisterGrid::keyName(field)), std::optional<QString>(full[field - 1]));
    }
}

void TestCarryQuestion::rowsLeftOutAreNamed_data()
{
    QTest::addColumn<QStringList>("rows"); // row:payment:deposit, from row 1
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("question");

    const QString tail = "\r\n\r\nCancel to mend the page first, or Carry %1 without them.";
    // The question names a range from the first unreadable row to the last row with an amount,
    // here 4 to 9, even though rows 6 to 8 are missing.
    QTest::newRow("rows 4 to 9")
        << QStringList { "1:10:", "2:20:", "3::5.25", "4:1,25:", "5:5:", "9:9:" } << "1000"
        << "The amount in row 4 cannot be read, so the balance stops at row 3.\r\n\r\n"
           "Rows 4 to 9 hold amounts that are left out of the balance carried to the new page, 975.25."
            + tail.arg("975.25");
    // 50 - 10 = 40. The deposit "abc" in row 31 is left out, and a single row gets the singular
    // wording.
    QTest::newRow("the last row only")
        << QStringList { "1:10:", "31::abc" } << "50"
        << "The amount in row 31 cannot be read, so the balance stops at row 1.\r\n\r\n"
           "Row 31 holds an amount that is left out of the balance carried to the new page, 40."
            + tail.arg("40");
    // An unreadable deposit in row 1 stops the balance at the starting balance, so the 100 is
    // carried unchanged.
    QTest::newRow("a deposit in the first row")
        << QStringList { "1::12 dollars", "2:3:" } << "100"
        << "The amount in row 1 cannot be read, so the balance stops at the starting balance.\r\n\r\n"
           "Rows 1 to 2 hold amounts that are left out of the balance carried to the new page, 100."
            + tail.arg("100");
    // An unreadable starting balance is carried exactly as typed, "1.000,00".
    QTest::newRow("an unreadable starting balance")
        << QStringList { "1:10:", "2:20:" } << "1.000,00"
        << "The balance cannot be worked out past the starting balance.\r\n\r\n"
           "Rows 1 to 2 hold amounts that are left out of the balance carried to the new page, 1.000,00."
            + tail.arg("1.000,00");
}

void TestCarryQuestion::rowsLeftOutAreNamed()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, start);
    frmCheck2 &page = *m_page;
    page.setFieldText(RegisterGrid::kStartingBalanceField, start);
    for (const QString &row : rows) {
        // Each entry needs both colons, so that split gives three parts even when the payment or
        // deposit is empty.
        const QStringList parts = row.split(':');
        setRow(page, parts[0].toInt(), parts[1], parts[2]);
    }
    const QStringList before = page.pageTexts();
    Asked asked;
    answerAfterAWait(page, "Cancel", asked);
    press(page, "Clear by mouse");
    QCOMPARE(asked.boxes, 1);
    // QTEST compares the asked text against this data row's "question" column.
    QTEST(asked.text, "question");
    QCOMPARE(page.pageTexts(), before);
}

void TestCarryQuestion::aMendedPageIsNotAsked()
{
    // Mending row 4 through the keyboard makes the whole page count again.
    frmCheck2 &page = *m_page;
    fillBrokenPage();
    QWidget *payment = page.field(RegisterGrid::field(4, Column::Payment));
    QTest::mouseClick(payment, Qt::LeftButton);
    QTRY_VERIFY(payment->hasFocus());
    // Ctrl+A selects the old "1,25" so the typed text replaces it instead of adding to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "1.25");
    // 975.25 - 1.25 = 974, and 974 - (5+6+7+8+9) = 939.
    QCOMPARE(page.fieldText(9, Column::Balance), QString("939"));

    Asked asked;
    answerAfterAWait(page, "Cancel", asked);
    press(page, "Clear by mouse");
    // With every row readable, Clear carries 939 without asking.
    QTRY_COMPARE(page.fieldText(RegisterGrid::kStartingBalanceField), QString("939"));
    // 500 ms is longer than the 400 ms timer, so a question that came up late would still be
    // answered and counted.
    QTest::qWait(500); // no question comes late either
    QCOMPARE(asked.boxes, 0);
}

QUILLANE_TEST_MAIN(TestCarryQuestion)
#include "tst_carryquestion.moc"
