/*
 * Builds a frmCheck2 register page and checks its layout and wiring: the geometry, background
 * colours and header texts of chosen fields, the buttons' captions, geometry and fonts, the menu
 * bar and File menu, and what Escape, Exit, Tab and activation do. Each test makes its own page,
 * so no state carries from one test to the next. The data-driven tests pair a _data function that
 * adds rows with a test that fetches one row at a time. Expected geometry is written in twips and
 * passed through twipsRect before it is compared. Tests that press keys show the page and wait for
 * it to be exposed, because focus and key delivery need a visible window.
 */
#include "common/Fonts.h"
#include "common/Twips.h"
#include "register/frmCheck2.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace quillane;

class TestRegisterPageLayout : public QObject {
    Q_OBJECT
private slots:
    void fieldGeometry_data();
    void fieldGeometry();
    void rowBackgrounds();
    void headerTexts_data();
    void headerTexts();
    void buttons_data();
    void buttons();
    void menus();
    void escapeInAnyCellPressesClear();
    void exitItemEndsLikeExitButton();
    void tabOrderWalksRowsInRowOrder();
    void activationSetsCaptionAndSize();
};

// Lets data rows read as left, top, width and height in twips; the test compares against whatever
// rectangle twipsRect makes of them.
static QRect twips(int l, int t, int w, int h)
{
    return twipsRect(l, t, w, h);
}

void TestRegisterPageLayout::fieldGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("row 1 check no.") << "Text2" << twips(120, 765, 555, 285);
    QTest::newRow("row 5 description") << "Text11" << twips(1575, 1710, 2685, 240);
    QTest::newRow("row 31 balance") << "Text219" << twips(6780, 7935, 1125, 240);
    // Each departure row names the one property of that field the case is about, but the whole
    // rectangle is still compared.
    QTest::newRow("departure: Text10 top") << "Text10" << twips(6780, 750, 1125, 240);
    QTest::newRow("departure: Text75 width") << "Text75" << twips(4275, 3150, 1095, 240);
    QTest::newRow("departure: Text164 left") << "Text164" << twips(675, 6285, 870, 240);
    QTest::newRow("departure: Text172 top and height") << "Text172" << twips(1575, 6525, 2685, 225);
    QTest::newRow("departure: Text213 height") << "Text213" << twips(120, 7935, 555, 240);
    QTest::newRow("starting balance") << "Text1" << twips(6780, 375, 1140, 345);
    QTest::newRow("sign header") << "Text200" << twips(6480, 120, 285, 615);
}

void TestRegisterPageLayout::fieldGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    frmCheck2 page;
    // Finds the widget by object name anywhere in the page's child tree; a null result fails at
    // QVERIFY before geometry is read.
    auto *field = page.findChild<QWidget *>(name);
    QVERIFY(field);
    QCOMPARE(field->geometry(), geometry);
}

void TestRegisterPageLayout::rowBackgrounds()
{
    frmCheck2 page;
    // Text4 is only the contrast: the test needs its base colour to differ from the 0xE0 grey that
    // Text14 and Text43 carry.
    const QColor odd = page.findChild<QLineEdit *>("Text4")->palette().color(QPalette::Base);
    QCOMPARE(
        page.findChild<QLineEdit *>("Text14")->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(
        page.findChild<QLineEdit *>("Text43")->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(odd != QColor(0xE0, 0xE0, 0xE0));
    // Text200 is looked up as a QTextEdit, not a QLineEdit, and it is expected to keep a white
    // base.
    QCOMPARE(page.findChild<QTextEdit *>("Text200")->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestRegisterPageLayout::headerTexts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("check no.") << 225 << " Chk.\r\n No.\r\n";
    // Header texts are compared exactly, so the leading spaces and CR LF pairs are part of each
    // expected value; Date is preceded by 20 spaces.
    QTest::newRow("date") << 224 << QString(20, ' ') + "Date\r\n";
    QTest::newRow("description") << 223
                                 << QString(44, ' ') + "\r\n" + QString(9, ' ')
            + "Description of Transaction\r\n";
    QTest::newRow("payment") << 222 << "   Payment / \r\n      Debit\r\n";
    QTest::newRow("deposit") << 221 << "    Deposit / \r\n     Credit\r\n";
    QTest::newRow("balance") << 220 << "Balance";
    QTest::newRow("sign") << 200 << "+\r\n-\r\n";
    // Field 1 starts empty, and it still goes through the round trip in headerTexts.
    QTest::newRow("starting balance empty") << 1 << "";
}

void TestRegisterPageLayout::headerTexts()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    frmCheck2 page;
    QCOMPARE(page.fieldText(field), text);
    // Writing a two-line text after the first comparison checks that setFieldText keeps CR LF and
    // does not normalise it.
    page.setFieldText(field, "a\r\nb");
    QCOMPARE(page.fieldText(field), QStringLiteral("a\r\nb")); // CR LF survives a round trip
}

void TestRegisterPageLayout::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<qreal>("pointSize");
    QTest::newRow("exit") << "CommandExit"
                          << "EXIT" << twips(8085, 1275, 1500, 735) << 12.0;
    QTest::newRow("safe") << "Command9"
                          << "Important  Information Encripted Safe" << twips(8085, 3150, 1500, 1125) << 9.75;
    QTest::newRow("save full") << "Command10"
                               << "&Save this page when Full" << twips(8085, 5415, 1500, 945) << 9.75;
    // This button sits at left 25125 twips with an empty caption, and its font is still checked
    // like the others'.
    QTest::newRow("print flag, off the page") << "Command113"
                                              << "" << twips(25125, 1140, 135, 1530) << 9.75;
}

void TestRegisterPageLayout::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(qreal, pointSize);
    frmCheck2 page;
    auto *button = page.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
    // The classic face's size, as its stand-in draws it.
    QCOMPARE(button->font().pointSizeF(), classicFont("MS Sans Serif", pointSize, true).pointSizeF());
    QVERIFY(button->font().bold());
}

void TestRegisterPageLayout::menus()
{
    frmCheck2 page;
    QStringList bar;
    for (QAction *a : page.menuBarActions())
        bar << a->text();
    // Only the top-level actions are read here; the File items come from the mnuFile child menu.
    QCOMPARE(bar, (QStringList { "&File", "Huh?" }));
    QStringList items;
    for (QAction *a : page.findChild<QMenu *>("mnuFile")->actions())
        items << a->objectName() + "=" + a->text() + "=" + a->shortcut().toString();
    QCOMPARE(items,
        (QStringList {
            "mnuOpen=Open=", "mnuSaveToFile=&Save=Ctrl+S", "mnuSave=Save As=", "mnuExport=Expor&t\u2026=", "mnuHistory=&History\u2026=Ctrl+H", "mnuReconcile=&Reconcile\u2026=", "mnuPrint=&Print=Ctrl+P", "mnuExit=&Exit=Ctrl+E" }));
}

void TestRegisterPageLayout::escapeInAnyCellPressesClear()
{
    frmCheck2 page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The spy counts every clicked signal from Command11 across the three key presses that follow.
    QSignalSpy clicked(page.Command11, &QPushButton::clicked);
    // Three different fields, Text1 among them; each Escape must add exactly one click, for 3 in
    // total.
    for (const char *name : { "Text1", "Text150", "Text223" }) {
        auto *field = page.findChild<QWidget *>(name);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
    }
    QCOMPARE(clicked.count(), 3);
}

void TestRegisterPageLayout::exitItemEndsLikeExitButton()
{
    frmCheck2 page;
    QSignalSpy exit(&page, &frmCheck2::exitRequested);
    // The menu item and the button must each emit exitRequested once, so the spy expects 2.
    page.mnuExit->trigger();
    QTest::mouseClick(page.CommandExit, Qt::LeftButton);
    QCOMPARE(exit.count(), 2);
}

void TestRegisterPageLayout::tabOrderWalksRowsInRowOrder()
{
    frmCheck2 page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.findChild<QWidget *>("Text43")->setFocus(); // row 6's balance
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text44"));
    page.findChild<QWidget *>("Text26")->setFocus(); // row 5's balance
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab from Text26 lands on Text28 rather than Text27, so the tab order follows the rows and
    // not the numbers in the object names.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text28"));
    page.findChild<QWidget *>("Text219")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // From row 31's balance, Tab leaves the grid and lands on Comcheck.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Comcheck"));
}

void TestRegisterPageLayout::activationSetsCaptionAndSize()
{
    frmCheck2 page;
    QSignalSpy captions(&page, &FramePage::frameCaptionRequested);
    QSignalSpy sizes(&page, &FramePage::frameSizeRequested);
    // activate must emit frameCaptionRequested twice and frameSizeRequested once; only the last
    // caption and the single width and height pair, 13900 and 10710, are checked.
    page.activate();
    QCOMPARE(captions.size(), 2);
    QCOMPARE(captions.last().at(0).toString(), QStringLiteral("Foldwright Printer"));
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.first().at(0).toInt(), 13900);
    QCOMPARE(sizes.first().at(1).toInt(), 10710);
}

// Expands to the test program's main for this class; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QUILLANE_TEST_MAIN(TestRegisterPageLayout)
#include "tst_registerpagelayout.moc"
