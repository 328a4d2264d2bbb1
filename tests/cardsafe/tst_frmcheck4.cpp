// The card table page's window and live rules, through the real widgets.
#include "TitleLines.h"
#include "cardsafe/frmCheck4.h"
#include "cardsafe/frmmainFileEncript.h"
#include "common/Fonts.h"
#include "common/Twips.h"
#include "shell/MDIForm1.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace quillane;
using quillane::test::MessageBoxAnswerer;

namespace {

// Returns `count` spaces. The titles below are rebuilt from these, because their leading blanks
// are part of the text each cell must hold.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The exact text each title cell holds when the page loads, CRLF line ends included. Every title
// but 158 is 39 blanks, a break, the padded name and a break. For example, 157 gives 39 spaces,
// CRLF, 6 spaces, "Account Number", CRLF. Cell 158 has 41 blanks and no break before "Company
// Name". Any number other than 156 to 159 falls to the Expiration Date text, so only 160 should
// reach the default.
QString initialTitle(int cell)
{
    const QString crlf = QStringLiteral("\r\n");
    switch (cell) {
    case 156:
        return blanks(39) + crlf + blanks(6) + "Card Name" + crlf;
    case 157:
        return blanks(39) + crlf + blanks(6) + "Account Number" + crlf;
    case 158:
        return blanks(41) + "Company Name" + crlf;
    case 159:
        return blanks(39) + crlf + blanks(3) + "Phone Number" + crlf;
    default:
        return blanks(39) + crlf + blanks(4) + "Expiration Date" + crlf;
    }
}

// Object name of a cell, so 42 gives "Text42". Cells are found by these names, both here and
// through child().
QString cellName(int cell)
{
    return QStringLiteral("Text%1").arg(cell);
}

// The title cells are QTextEdits, whose mouse input arrives on their viewport. A double click sent
// to the QTextEdit itself would miss its handler, while the QLineEdit cells take the click
// directly.
QWidget *doubleClickTarget(QWidget *field)
{
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return text->viewport();
    return field;
}

} // namespace

// Each test drives a new frmCheck4 through its real widgets. init shows and activates the page,
// and cleanup destroys it. The *_data functions feed table-driven cases, and the helpers locate
// cells by their "TextN" object names.
class TestFrmCheck4 : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a new page that is shown, made the active window and then activated. Waiting
    // for activation lets later key clicks reach the focused cell. The activate() call is also
    // what fills Labelencrypt and requests the captions.
    void init();
    // Destroying the page must leave no encryption window behind. encryptionButtonsShowTheWindow
    // opens one, and a leftover window would break the next test's check that none exists yet.
    void cleanup();
    void layoutInTwips_data();
    void layoutInTwips();
    void cellsStartEmptyUnderTheirTitles();
    void titlesReadWholeAndCentred_data();
    void titlesReadWholeAndCentred();
    void rowBackgrounds();
    void buttonsLabelAndMenus();
    void captionsOnLoadAndActivation();
    void exitClosesThePage();
    void insideTheFrame();
    void fileExitEndsTheApplication();
    void closingTheFrameAsksForUnsavedRows_data();
    void closingTheFrameAsksForUnsavedRows();
    void clear_data();
    void clear();
    void help();
    void doubleClicks_data();
    void doubleClicks();
    void rowTwoSumRunsBeforeTheKey();
    void rowTwoSum_data();
    void rowTwoSum();
    void encryptionButtonsShowTheWindow_data();
    void encryptionButtonsShowTheWindow();

private:
    frmCheck4 &page() { return *m_page; }
    // Looks a child up by object name and aborts the whole run with qFatal when it is absent. A
    // renamed widget therefore stops the tests with its name, rather than being dereferenced as
    // null.
    template <typename T> T *child(const QString &name)
    {
        auto *widget = m_page->findChild<T *>(name);
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }

    // Owned by the fixture: created in init and reset in cleanup, so no page outlives its test.
    std::unique_ptr<frmCheck4> m_page;
};

void TestFrmCheck4::init()
{
    m_page = std::make_unique<frmCheck4>();
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    m_page->activate();
}

void TestFrmCheck4::cleanup()
{
    m_page.reset();
    QVERIFY(!frmmainFileEncript::existing());
}

// Each row names a widget and its expected rectangle in twips. The "off its row" and "off its
// column" rows record cells that break the grid. For instance, Text10 sits at y 1245 while Text8
// on the same row sits at 1230, and Text124 sits at x 6555 and y 6735 against Text123's 4560 and
// 6750.
void TestFrmCheck4::layoutInTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Text1") << "Text1" << QRect(690, 990, 2000, 285);
    QTest::newRow("Text5") << "Text5" << QRect(8550, 990, 2000, 285);
    QTest::newRow("Text8 (row 2, company)") << "Text8" << QRect(4560, 1230, 2000, 285);
    QTest::newRow("Text10 off its row") << "Text10" << QRect(8550, 1245, 2000, 285);
    QTest::newRow("Text26 off its row") << "Text26" << QRect(690, 2175, 2000, 285);
    QTest::newRow("Text31 off its row") << "Text31" << QRect(690, 2400, 2000, 285);
    QTest::newRow("Text59 off its column") << "Text59" << QRect(6540, 3630, 2000, 285);
    QTest::newRow("Text60") << "Text60" << QRect(8550, 3630, 2000, 285);
    QTest::newRow("Text123 off its row") << "Text123" << QRect(4560, 6750, 2000, 285);
    QTest::newRow("Text124") << "Text124" << QRect(6555, 6735, 2000, 285);
    QTest::newRow("Text152 (row 31)") << "Text152" << QRect(2550, 8160, 2000, 285);
    QTest::newRow("Text156") << "Text156" << QRect(690, 300, 1815, 615);
    QTest::newRow("Text158") << "Text158" << QRect(4560, 300, 2000, 630);
    QTest::newRow("Text160") << "Text160" << QRect(8550, 285, 2000, 615);
    QTest::newRow("Picture1") << "Picture1" << QRect(675, 300, 9825, 8175);
    QTest::newRow("Command1") << "Command1" << QRect(10935, 300, 1710, 930);
    QTest::newRow("ComDecrypt") << "ComDecrypt" << QRect(10935, 1515, 1710, 480);
    QTest::newRow("ComDe") << "ComDe" << QRect(10935, 2070, 1710, 480);
    QTest::newRow("ComClear") << "ComClear" << QRect(10935, 2685, 1710, 885);
    QTest::newRow("Labelencrypt") << "Labelencrypt" << QRect(10695, 3915, 2385, 4545);
    // Command113's x of 25150 twips lies past the page's width of 15270. The intersection check in
    // layoutInTwips relies on that.
    QTest::newRow("Command113") << "Command113" << QRect(25150, 1680, 135, 1530);
}

void TestFrmCheck4::layoutInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    // twipsRect converts the twips into pixels, so the comparison is in the widget's own geometry
    // units. The page size, 15270 by 14580 twips, is rechecked on every row.
    QCOMPARE(
        child<QWidget>(name)->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(page().size(), twipsSize(15270, 14580));
    // The flag button lies outside the page, so it never shows (nor prints).
    QVERIFY(!page().rect().intersects(page().Command113->geometry()));
}

// Cells 1 to 155 must be empty, centred QLineEdits, and field(n) must return the very widget that
// the name "Textn" finds. Cells 156 to 160 are editable QTextEdits that hold the initialTitle
// text, with their document centred by default.
void TestFrmCheck4::cellsStartEmptyUnderTheirTitles()
{
    for (int cell = 1; cell <= 155; ++cell) {
        auto *edit = child<QLineEdit>(cellName(cell));
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(page().field(cell), edit);
    }
    for (int cell = 156; cell <= 160; ++cell) {
        auto *title = child<QTextEdit>(cellName(cell));
        QCOMPARE(page().fieldText(cell), initialTitle(cell));
        QCOMPARE(
            title->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(!title->isReadOnly());
    }
    // The panel lies behind the cells.
    QVERIFY(page().children().indexOf(page().Picture1) < page().children().indexOf(page().field(1)));
}

// The Part's titles on screen: a blank first line, then the title whole on
// the second line, centred with the blanks that lead it.
void TestFrmCheck4::titlesReadWholeAndCentred_data()
{
    // The leading blanks match the padding in initialTitle: 6, 6, 0, 3 and 4. Company Name has
    // none, because its blanks all come before it on one line.
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("leadingBlanks");
    QTest::newRow("Card Name") << 156 << 6;
    QTest::newRow("Account Number") << 157 << 6;
    QTest::newRow("Company Name, no break before it") << 158 << 0;
    QTest::newRow("Phone Number") << 159 << 3;
    QTest::newRow("Expiration Date") << 160 << 4;
}

void TestFrmCheck4::titlesReadWholeAndCentred()
{
    QFETCH(int, cell);
    QFETCH(int, leadingBlanks);
    // The cell is grabbed at scale 1.0, and its inked pixels are checked against the cell's font,
    // width and expected leading blanks. A non-empty result describes what is out of place and
    // becomes the failure message.
    QWidget *title = page().field(cell);
    const QString wrong = test::titleMisplacement(
        test::titleInk(title->grab().toImage(), 1.0), title->font(), title->width(), leadingBlanks);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestFrmCheck4::rowBackgrounds()
{
    const QColor system = QApplication::palette().color(QPalette::Base);
    // Each row has five cells, with row r holding cells 5r-4 to 5r, so row 2 holds cells 6 to 10.
    // Even rows must be white and odd rows the application's default Base colour, across all 31
    // rows and hence cells 1 to 155.
    for (int row = 1; row <= 31; ++row) {
        for (int cell = 5 * row - 4; cell <= 5 * row; ++cell) {
            const QColor base = page().field(cell)->palette().color(QPalette::Base);
            QCOMPARE(base, row % 2 == 0 ? QColor(Qt::white) : system);
        }
    }
    QCOMPARE(page().palette().color(QPalette::Window), QColor(Qt::white));
}

void TestFrmCheck4::buttonsLabelAndMenus()
{
    // Command113 is included with an empty caption. The double blanks in the two file captions are
    // part of the expected text.
    const QList<std::pair<QString, QString>> buttons
        = { { "Command1", "Exit" }, { "ComDecrypt", "Encrypt  File" }, { "ComDe", "Decrypt  File" },
              { "ComClear", "Clear" }, { "Command113", "" } };
    for (const auto &[name, caption] : buttons) {
        auto *button = child<QPushButton>(name);
        QCOMPARE(button->text(), caption);
        QVERIFY(button->font().bold());
        // Every button must carry the point size that classicFont gives for bold "MS Sans Serif"
        // 12, so the check follows however that helper scales the size.
        QCOMPARE(button->font().pointSizeF(), classicFont("MS Sans Serif", 12, true).pointSizeF());
        QVERIFY(button->isEnabled());
    }
    QVERIFY(page().Labelencrypt->wordWrap());
    QCOMPARE(page().windowTitle(), QStringLiteral("PC Walletine"));

    // The page's own menu bar holds two entries: File, and a help entry captioned "Huh?" and named
    // mnuHelp. File holds four items in a fixed order. Only Print (Ctrl+P) and Exit (Ctrl+E) carry
    // shortcuts, which the empty QKeySequence entries stand for.
    const QList<QAction *> &bar = page().menuBarActions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("&File"));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("Huh?"));
    QCOMPARE(bar.at(1)->objectName(), QStringLiteral("mnuHelp"));
    const QList<QAction *> items = page().mnuFile->actions();
    QCOMPARE(items.size(), 4);
    const QStringList names = { "mnuOpen", "mnuSave", "mnuPrint", "mnuExit" };
    const QStringList texts = { "Open", "Save As", "&Print", "&Exit" };
    const QList<QKeySequence> keys
        = { {}, {}, QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_E) };
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->objectName(), names.at(i));
        QCOMPARE(items.at(i)->text(), texts.at(i));
        QCOMPARE(items.at(i)->shortcut(), keys.at(i));
    }
}

// A page that is never shown has an empty label until activate() runs. The first activation emits
// two captions, the plain title and then the same title with a trailing blank. Each later
// activation emits only the second, so the count goes from 2 to 3.
void TestFrmCheck4::captionsOnLoadAndActivation()
{
    frmCheck4 fresh;
    QSignalSpy captions(&fresh, &FramePage::frameCaptionRequested);
    QVERIFY(fresh.Labelencrypt->text().isEmpty());
    fresh.activate();
    QCOMPARE(captions.size(), 2);
    QCOMPARE(captions.at(0).at(0).toString(), QStringLiteral("PC Walletine"));
    QCOMPARE(captions.at(1).at(0).toString(), QStringLiteral("PC Walletine "));
    fresh.activate();
    QCOMPARE(captions.size(), 3);
    QCOMPARE(captions.at(2).at(0).toString(), QStringLiteral("PC Walletine "));

    // The label text is checked in pieces, with its exact spelling and spacing, including the 31
    // blanks after "done saving it.".
    const QString text = fresh.Labelencrypt->text();
    QVERIFY(text.startsWith("This form is to be used for saving all your imortant Creditcard numbers"));
    QVERIFY(text.contains("in case your  wallet is stolen or lost."));
    QVERIFY(text.contains("done saving it." + blanks(31) + "If this file does't open,"));
    QVERIFY(text.contains("totally unreadable.  Note: Write down"));
    QVERIFY(text.endsWith("I have no way of retreiving it, if you forget it."));
}

// The Exit button emits closeRequested once and one "Errandry" caption, never exitRequested.
// Closing the page again afterwards adds no second closeRequested. A separate page closed only
// through close() still emits exactly once, so both routes end in the same single close.
void TestFrmCheck4::exitClosesThePage()
{
    QSignalSpy captions(m_page.get(), &FramePage::frameCaptionRequested);
    QSignalSpy closing(m_page.get(), &frmCheck4::closeRequested);
    QSignalSpy exiting(m_page.get(), &frmCheck4::exitRequested);
    QTest::mouseClick(page().Command1, Qt::LeftButton);
    QCOMPARE(closing.size(), 1);
    QCOMPARE(captions.size(), 1);
    QCOMPARE(captions.at(0).at(0).toString(), QStringLiteral("Errandry"));
    QCOMPARE(exiting.size(), 0);

    // Closing it any other way is the same close, and only once.
    page().close();
    QCOMPARE(closing.size(), 1);
    frmCheck4 other;
    QSignalSpy otherClosing(&other, &frmCheck4::closeRequested);
    other.show();
    other.close();
    QCOMPARE(otherClosing.size(), 1);
}

void TestFrmCheck4::insideTheFrame()
{
    // The test wires closeRequested to unloadPage itself. The QPointer becomes null once the page
    // object is deleted, and QTRY_VERIFY runs the event loop until that happens.
    MDIForm1 frame;
    frame.show();
    QPointer<frmCheck4> card = new frmCheck4;
    QSignalSpy captions(card.data(), &FramePage::frameCaptionRequested);
    connect(card, &frmCheck4::closeRequested, &frame, [&frame, &card] { frame.unloadPage(card); });
    frame.showPage(card);
    QCOMPARE(captions.size(), 2);
    // Showing the page gives the frame the page's trailing-blank caption and the page's own menu
    // actions, in the same order.
    QCOMPARE(frame.windowTitle(), QStringLiteral("PC Walletine "));
    QCOMPARE(frame.menuBar()->actions(), card->menuBarActions());
    QCOMPARE(card->Labelencrypt->text().left(13), QStringLiteral("This form is "));

    QTest::mouseClick(card->Command1, Qt::LeftButton);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Errandry"));
    QVERIFY(card->isHidden() || !card->isVisibleTo(&frame));
    QTRY_VERIFY(!card); // discarded: the next showing starts afresh
}

// Ctrl+E typed in a cell and a direct trigger of mnuExit each emit exitRequested, and neither
// emits closeRequested. The menu's Exit therefore differs from the Exit button.
void TestFrmCheck4::fileExitEndsTheApplication()
{
    QSignalSpy exiting(m_page.get(), &frmCheck4::exitRequested);
    QSignalSpy closing(m_page.get(), &frmCheck4::closeRequested);
    page().field(3)->setFocus();
    QTest::keyClick(page().field(3), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(exiting.size(), 1);
    page().mnuExit->trigger();
    QCOMPARE(exiting.size(), 2);
    QCOMPARE(closing.size(), 0);
}

// With nothing typed, no box appears and the frame closes. With a cell typed into, one box asks to
// save. Cancel or Escape keep the frame open, and Discard lets it close. NoButton queues no
// answer, so any box that appears shows up in unexpected().
void TestFrmCheck4::closingTheFrameAsksForUnsavedRows_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("frameCloses");
    QTest::newRow("nothing typed") << false << QMessageBox::NoButton << true;
    QTest::newRow("typed, Cancel") << true << QMessageBox::Cancel << false;
    QTest::newRow("typed, Escape") << true << QMessageBox::Escape << false;
    QTest::newRow("typed, Discard") << true << QMessageBox::Discard << true;
}

void TestFrmCheck4::closingTheFrameAsksForUnsavedRows()
{
    QFETCH(bool, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, frameCloses);
    MDIForm1 frame;
    frame.show();
    QPointer<frmCheck4> card = new frmCheck4;
    frame.showPage(card);
    if (typed) {
        QTest::mouseClick(card->field(6), Qt::LeftButton);
        QTest::keyClicks(card->field(6), "Amex");
    }
    MessageBoxAnswerer boxes;
    if (answer == QMessageBox::Escape)
        boxes.answerNextWithKey(Qt::Key_Escape);
    else if (answer != QMessageBox::NoButton)
        boxes.answerNext(answer);
    QSignalSpy closing(&frame, &MDIForm1::closing);

    // frame.close() returns whether the close was accepted, and the closing signal and the frame's
    // visibility must agree with it. The page itself is still alive afterwards, since its text is
    // read last and must still hold "Amex" when typed.
    QCOMPARE(frame.close(), frameCloses);
    QCOMPARE(closing.size(), frameCloses ? 1 : 0);
    QCOMPARE(boxes.seen().size(), typed ? 1 : 0);
    QVERIFY(boxes.unexpected().isEmpty());
    if (typed)
        QCOMPARE(boxes.seen()[0].text, QStringLiteral("Save changes to the card table?"));
    QCOMPARE(frame.isVisible(), !frameCloses);
    QCOMPARE(card->fieldText(6), typed ? QStringLiteral("Amex") : QString());
}

void TestFrmCheck4::clear_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("titles kept") << QMessageBox::No;
    QTest::newRow("titles too") << QMessageBox::Yes;
}

void TestFrmCheck4::clear()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Every cell is filled with "v1" to "v155", and title 157 is set to a two-line text. A title
    // that is kept can then be told apart from one reset to its initial text.
    for (int cell = 1; cell <= 155; ++cell)
        page().setFieldText(cell, QStringLiteral("v%1").arg(cell));
    page().setFieldText(157, "Account\r\nnumbers");

    MessageBoxAnswerer boxes;
    boxes.answerNext(answer);
    QTest::mouseClick(page().ComClear, Qt::LeftButton);
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("Do you want to Clear Column titles too?"));
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("1.Quillane"));
    QCOMPARE(boxes.seen().at(0).icon, QMessageBox::NoIcon);

    // The data cells are emptied whatever the answer. With No, each title keeps its current text,
    // so the edited 157 stays edited rather than returning to initialTitle. With Yes, all five
    // titles are emptied.
    for (int cell = 1; cell <= 155; ++cell)
        QVERIFY2(page().fieldText(cell).isEmpty(), qPrintable(cellName(cell)));
    for (int cell = 156; cell <= 160; ++cell) {
        const QString kept = cell == 157 ? QStringLiteral("Account\r\nnumbers") : initialTitle(cell);
        QCOMPARE(page().fieldText(cell), answer == QMessageBox::Yes ? QString() : kept);
    }
}

// One box with title "1.Quillane" and no icon must appear. Its text is compared whole, including
// the leading blank and the CRLF pair between the two points.
void TestFrmCheck4::help()
{
    MessageBoxAnswerer boxes;
    boxes.answerNext();
    page().mnuHelp->trigger();
    QVERIFY(boxes.unexpected().isEmpty());
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("1.Quillane"));
    QCOMPARE(boxes.seen().at(0).icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.seen().at(0).text,
        QStringLiteral(
            " 1. If this does not print good, your print settings might have to be changed. Best "
            "results are on a Laser Printer with a good Toner Cartridge.\r\n\r\n2. It would be a good "
            "idea to save your Walletine to your flash Drive so it will be with you all the time. "
            "Also, if your Harddrive crashes, you will still have your Walletine."));
}

// A double click empties all five titles, but in row 2 only cells 7 and 9. Cells 1, 6, 10 and 14
// must keep their text; cell 14 is row 3's cell in the same column as 9.
void TestFrmCheck4::doubleClicks_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("emptied");
    for (int cell = 156; cell <= 160; ++cell)
        QTest::addRow("title %d", cell) << cell << true;
    QTest::newRow("row 2 account") << 7 << true;
    QTest::newRow("row 2 phone") << 9 << true;
    QTest::newRow("row 1 card name") << 1 << false;
    QTest::newRow("row 2 card name") << 6 << false;
    QTest::newRow("row 2 expiration") << 10 << false;
    QTest::newRow("row 3 phone") << 14 << false;
}

void TestFrmCheck4::doubleClicks()
{
    QFETCH(int, cell);
    QFETCH(bool, emptied);
    // The text contains a CRLF, and the result is compared with what the cell reports after
    // setting it rather than with the literal. The test therefore holds however a single-line cell
    // stores a line break.
    page().setFieldText(cell, "55 Main\r\nStreet");
    const QString before = page().fieldText(cell);
    QWidget *target = doubleClickTarget(page().field(cell));
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(page().fieldText(cell), emptied ? QString() : before);
}

// When a key is pressed in cell 9 and its text is then exactly "+", cell 10 becomes cell 1 plus
// cell 7, before the key itself is applied. Tracing it: the first "+" arrives while 9 is empty, so
// nothing happens. The "x" arrives while 9 reads "+", so cell 10 becomes 100 + 23.5 = 123.5 before
// 9 turns to "+x". The backspace arrives on "+x", so nothing happens. The Left key arrives on "+"
// again and overwrites "12/27" with 123.5.
void TestFrmCheck4::rowTwoSumRunsBeforeTheKey()
{
    page().setFieldText(1, "100");
    page().setFieldText(7, "23.5");
    auto *phone = child<QLineEdit>("Text9");
    phone->setFocus();
    QTest::keyClick(phone, '+');
    QCOMPARE(phone->text(), QStringLiteral("+"));
    QCOMPARE(page().fieldText(10), QString()); // the "+" was not there yet
    QTest::keyClick(phone, 'x');
    QCOMPARE(page().fieldText(10), QStringLiteral("123.5"));
    QCOMPARE(phone->text(), QStringLiteral("+x")); // and then the key takes its effect
    QTest::keyClick(phone, Qt::Key_Backspace);
    QCOMPARE(page().fieldText(10), QStringLiteral("123.5"));
    page().setFieldText(10, "12/27");
    QTest::keyClick(phone, Qt::Key_Left); // any key, even one that types nothing
    QCOMPARE(page().fieldText(10), QStringLiteral("123.5"));
}

// Each row gives cell 9's text, cells 1 and 7, and cell 10's expected text, which starts as "old".
// Only an exact "+" sums. A cell is read by its leading number: "12abc" gives 12 and " 1 0" gives
// 10, so the sum is 22. "4111-1111" gives 4111 and a word gives 0. "1E3" plus "-1" gives 999, and
// 0.1 plus 0.2 is shown as "0.3". 1E308 plus 1E308 exceeds the double range, so 10 stays "old".
void TestFrmCheck4::rowTwoSum_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text7");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole numbers") << "+"
                                   << "2"
                                   << "3"
                                   << "5";
    QTest::newRow("shortest form") << "+"
                                   << "0.1"
                                   << "0.2"
                                   << "0.3";
    QTest::newRow("leading number only") << "+"
                                         << "12abc"
                                         << " 1 0"
                                         << "22";
    QTest::newRow("words count 0") << "+"
                                   << "Visa"
                                   << "4111-1111"
                                   << "4111";
    QTest::newRow("both words") << "+"
                                << "Visa"
                                << "Amex"
                                << "0";
    QTest::newRow("exponent") << "+"
                              << "1E3"
                              << "-1"
                              << "999";
    QTest::newRow("beyond range: left alone") << "+"
                                              << "1E308"
                                              << "1E308"
                                              << "old";
    QTest::newRow("not a lone +") << "++"
                                  << "1"
                                  << "2"
                                  << "old";
    QTest::newRow("+ with blank") << "+ "
                                  << "1"
                                  << "2"
                                  << "old";
    QTest::newRow("minus") << "-"
                           << "1"
                           << "2"
                           << "old";
    QTest::newRow("empty") << ""
                           << "1"
                           << "2"
                           << "old";
}

void TestFrmCheck4::rowTwoSum()
{
    QFETCH(QString, phone);
    QFETCH(QString, text1);
    QFETCH(QString, text7);
    QFETCH(QString, expected);
    page().setFieldText(1, text1);
    page().setFieldText(7, text7);
    page().setFieldText(9, phone);
    page().setFieldText(10, "old");
    auto *field = child<QLineEdit>("Text9");
    field->setFocus();
    // The cursor is already at the end, so the End key changes no text and only serves to make a
    // key press reach the cell.
    field->end(false);
    QTest::keyClick(field, Qt::Key_End);
    QCOMPARE(page().fieldText(10), expected);
    QCOMPARE(page().fieldText(6), QString()); // row 2's card name plays no part
}

// ComDecrypt, captioned "Encrypt  File", opens the window with only cmdEncrypt enabled. ComDe,
// captioned "Decrypt  File", opens it with only cmdDecrypt enabled.
void TestFrmCheck4::encryptionButtonsShowTheWindow_data()
{
    QTest::addColumn<bool>("encrypting");
    QTest::newRow("Encrypt  File") << true;
    QTest::newRow("Decrypt  File") << false;
}

void TestFrmCheck4::encryptionButtonsShowTheWindow()
{
    QFETCH(bool, encrypting);
    QVERIFY(!frmmainFileEncript::existing());
    QTest::mouseClick(encrypting ? page().ComDecrypt : page().ComDe, Qt::LeftButton);
    frmmainFileEncript *window = frmmainFileEncript::existing();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto *cmdEncrypt = window->findChild<QPushButton *>("cmdEncrypt");
    auto *cmdDecrypt = window->findChild<QPushButton *>("cmdDecrypt");
    QCOMPARE(cmdEncrypt->isEnabled(), encrypting);
    QCOMPARE(cmdDecrypt->isEnabled(), !encrypting);
    // The page's own buttons stay until a run of the window.
    QVERIFY(page().ComDecrypt->isEnabled());
    QVERIFY(page().ComDe->isEnabled());

    // The other button of the page: both actions are then off until Exit.
    QTest::mouseClick(encrypting ? page().ComDe : page().ComDecrypt, Qt::LeftButton);
    // The second button reuses the window already open instead of creating another.
    QCOMPARE(frmmainFileEncript::existing(), window);
    QVERIFY(!cmdEncrypt->isEnabled());
    QVERIFY(!cmdDecrypt->isEnabled());
}

QUILLANE_TEST_MAIN(TestFrmCheck4)
#include "tst_frmcheck4.moc"
