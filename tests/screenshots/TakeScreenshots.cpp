// Takes the README's pictures from the real windows, offscreen, in a
// temporary home with a fixed date, so they can be renewed whenever a window
// changes: quillane_screenshots <output folder>.

#include "app/Application.h"
#include "app/PageNavigator.h"
#include "cardsafe/frmCheck4.h"
#include "common/Clock.h"
#include "common/Twips.h"
#include "common/MultiLineField.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryWindow.h"
#include "pages/TestPages.h"
#include "reconcile/ReconcileWindow.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"
#include "support/TestEnvironment.h"
#include "tools/CalculatorForm.h"
#include "tools/DeskTools.h"
#include "tools/frmCalendar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdio>

using namespace quillane;

namespace {

// Runs the event loop for 400 ms so that timers fire and windows paint before a grab; each picture
// below is taken only after a call to it.
void settle()
{
    QTest::qWait(400); // recalculation, layout passes (100 ms timers) and first paints
}

// Writes the picture as a PNG named name inside folder and prints its path on stdout. A null
// picture or a failed write prints to stderr instead and returns false.
bool save(const QPixmap &picture, const QString &folder, const char *name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (picture.isNull() || !picture.save(path, "PNG")) {
        std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Sample entries: check no., date, description, payment, deposit.
struct Entry {
    // Each entry is one row of text typed into the register. An empty string leaves that column
    // blank, so each row has either a payment or a deposit.
    const char *check, *date, *description, *payment, *deposit;
};
// The rows run from a starting balance of 1250. The paycheck makes it 3390, the rent then makes it
// 2440, and so on down the list. Every date falls before the fixed today of 3/14/2026 set in main.
constexpr Entry kEntries[] = {
    { "", "3/1/2026", "Paycheck", "", "2140.00" },
    { "1041", "3/2/2026", "Rent, March", "950.00", "" },
    { "", "3/3/2026", "Grocer's market", "86.42", "" },
    { "1042", "3/5/2026", "Electric company", "64.10", "" },
    { "", "3/8/2026", "Gas station", "41.75", "" },
    { "1043", "3/10/2026", "Dentist", "120.00", "" },
    { "", "3/12/2026", "Refund, hardware store", "", "23.99" },
    { "", "3/13/2026", "Pharmacy", "18.60", "" },
};

void fillRegisterPage(frmCheck2 *page)
{
    page->setFieldText(RegisterGrid::kStartingBalanceField, QStringLiteral("1250"));
    // Row 1 is the first entry row. The starting balance goes through its own field, not through a
    // row number.
    int row = 1;
    for (const Entry &e : kEntries) {
        page->setFieldText(row, RegisterGrid::Column::CheckNo, QLatin1String(e.check));
        page->setFieldText(row, RegisterGrid::Column::Date, QLatin1String(e.date));
        page->setFieldText(row, RegisterGrid::Column::Description, QLatin1String(e.description));
        page->setFieldText(row, RegisterGrid::Column::Payment, QLatin1String(e.payment));
        page->setFieldText(row, RegisterGrid::Column::Deposit, QLatin1String(e.deposit));
        ++row;
    }
}

void fillCardPage(frmCheck4 *page)
{
    // Cells are filled from 1 onward, five per card in the order they stand in each row, so three
    // cards fill cells 1 to 15.
    const char *cards[][5] = {
        { "Visa", "4000 1234 5678 9010", "Example Bank", "1-800-555-0100", "08/28" },
        { "Library card", "22193 00418 7766", "City Library", "555-0142", "12/27" },
        { "Health insurance", "HX-88213-04", "Example Health", "1-800-555-0199", "01/27" },
    };
    int cell = 1;
    for (const auto &card : cards)
        for (const char *text : card)
            page->setFieldText(cell++, QLatin1String(text));
}

// The calculator and the calendar side by side on one picture.
QPixmap sideBySide(QWidget *left, QWidget *right)
{
    // Both windows are grabbed as they stand. The result is as wide as both plus a 16-pixel gap
    // and as tall as the taller one: widths 300 and 250 with heights 280 and 240 give 566 by 280,
    // with white in the gap and below the shorter one.
    const QPixmap a = left->grab();
    const QPixmap b = right->grab();
    constexpr int kGap = 16;
    QPixmap both(a.width() + kGap + b.width(), std::max(a.height(), b.height()));
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, a);
    painter.drawPixmap(a.width() + kGap, 0, b);
    return both;
}

// A year of pages, a month each, for the history window; page 7 starts
// 25.00 above where page 6 ends, so the window has a break to show.
void writeYearOfPages(const QString &folder)
{
    // The eight spends rotate through (i + month) % 8, so each month starts its list one name
    // later.
    const char *const spends[] = {"Grocer's market", "Gas station", "Pharmacy", "Electric company", "Hardware store",
                                  "Dentist", "Bookshop", "Water utility"};
    // The balance runs on from page to page, so each page starts where the one before ended. Only
    // the 25 added before month 6 (page 7) breaks that chain.
    double balance = 1250;
    for (int month = 0; month < 12; ++month) {
        if (month == 6)
            balance += 25;
        const QString start = QString::number(balance, 'f', 2);
        // Month 0 is March 2025. Months 10 and 11 wrap past December to January and February of
        // 2026: month 10 gives 13 > 12, so month 1 of the year after.
        const QDate first(2025, month + 3 > 12 ? month - 9 : month + 3, 1);
        const QDate date = month + 3 > 12 ? first.addYears(1) : first;
        QVector<test::TestRow> rows;
        rows.append({{}, date.toString(QStringLiteral("M/d/yyyy")), QStringLiteral("Paycheck"), {}, QStringLiteral("2140.00"), {}});
        balance += 2140;
        rows.append({QString::number(1040 + month), date.addDays(1).toString(QStringLiteral("M/d/yyyy")),
                     QStringLiteral("Rent"), QStringLiteral("950.00"), {}, {}});
        balance -= 950;
        // Each page gets 12 rows: the paycheck, the rent, eight spends with a second paycheck on
        // day 14 before the seventh, and a savings transfer on day 20.
        for (int i = 0; i < 8; ++i) {
            if (i == 6) {
                rows.append({{}, date.addDays(14).toString(QStringLiteral("M/d/yyyy")), QStringLiteral("Paycheck"), {},
                             QStringLiteral("2140.00"), {}});
                balance += 2140;
            }
            // Amounts lie between 20.00 and 209.75 and vary with the month and the position. For
            // example, month 1 with i 2 gives 20 + 143 + 0.75 = 163.75.
            const double amount = 20 + ((month * 37 + i * 53) % 190) + 0.25 * ((month + i) % 4);
            // Spends fall every two days from day 2. After the second paycheck the gap grows by 4,
            // so i 5 lands on day 12 and i 6 on day 18.
            rows.append({{}, date.addDays(2 + i * 2 + (i >= 6 ? 4 : 0)).toString(QStringLiteral("M/d/yyyy")),
                         QString::fromLatin1(spends[(i + month) % 8]), QString::number(amount, 'f', 2), {}, {}});
            balance -= amount;
        }
        rows.append({{}, date.addDays(20).toString(QStringLiteral("M/d/yyyy")), QStringLiteral("Savings transfer"),
                     QStringLiteral("1900.00"), {}, {}});
        balance -= 1900;
        // Files are named OldPage1.cbk to OldPage12.cbk from month + 1. start holds the balance as
        // it stood before this page's rows.
        test::savePage(QDir(folder).filePath(QStringLiteral("OldPage%1.cbk").arg(month + 1)), test::pageTexts(start, rows));
    }
}

} // namespace

int main(int argc, char **argv)
{
    test::prepareProcess();
    // a desktop screen for the booklet window's largest layout, beside a laptop's
    test::useOffscreenScreens({ { QStringLiteral("desktop"), QRect(0, 0, 1920, 1200) },
        { QStringLiteral("laptop"), QRect(1920, 0, 1366, 768) } });
    // The argument count is checked only after QApplication is built, because QApplication takes
    // its own Qt options out of argc and argv, leaving just the folder.
    QApplication qapp(argc, argv);
    test::prepareApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    // Today is fixed so the dates in the pictures come out the same on every run; the sample
    // entries all fall in the days before it.
    setTodayForTesting(QDate(2026, 3, 14));

    Application app;
    if (!app.start())
        return 1;
    settle();
    // Each save runs first and is ANDed with ok afterwards. A failed picture then marks the run as
    // failed without skipping the pictures after it.
    bool ok = save(app.login()->grab(), folder, "login.png");

    CommonDialog::cancelNext(); // the Open that follows the login
    // The scripted cancel must be queued before this click, because the Open dialog comes up as
    // part of it.
    QTest::mouseClick(app.login()->cmdOK, Qt::LeftButton);
    settle();
    PageNavigator *pages = app.pages();
    MDIForm1 *frame = app.frame();
    frmCheck2 *page = pages->registerPage();
    fillRegisterPage(page);
    settle();
    ok = save(frame->grab(), folder, "register-page.png") && ok;

    QTest::mouseClick(page->Command12, Qt::LeftButton);
    CalculatorForm *calculator = pages->deskTools()->calculator();
    // The expression is sent as key clicks rather than setText, so the field gets the same key
    // events a user's typing would give.
    QTest::keyClicks(calculator->Text1, QStringLiteral("(950+86.42)*12"));
    QTest::mouseClick(calculator->Command1, Qt::LeftButton);
    QTest::mouseClick(page->Command105, Qt::LeftButton);
    settle();
    ok = save(sideBySide(calculator, pages->deskTools()->calendar()), folder, "calculator-calendar.png")
        && ok;
    // Both tool windows are closed so they don't cover the frame in the pictures that follow.
    calculator->close();
    pages->deskTools()->calendar()->close();

    QTest::mouseClick(page->Comcheck, Qt::LeftButton);
    settle();
    ok = save(frame->grab(), folder, "booklet.png") && ok;

    // on a 1366 x 768 laptop the frame keeps to the screen and the page scrolls
    pages->shadedBooklet()->mnuBack->trigger();
    // The laptop screen spans x 1920 to 3285, beside the desktop one, so x 1930 puts the frame's
    // corner 10 pixels inside it.
    frame->move(1920 + 10, 40);
    settle();
    QTest::mouseClick(page->Comcheck, Qt::LeftButton);
    settle();
    ok = save(frame->grab(), folder, "booklet-laptop.png") && ok;
    pages->shadedBooklet()->mnuBack->trigger();
    // The frame goes back to a point given in twips on the desktop screen, with the booklet left,
    // so the card page is pictured as the earlier pages were.
    frame->move(twipsPoint(75, 450));
    settle();

    QTest::mouseClick(page->Command9, Qt::LeftButton);
    fillCardPage(pages->cardPage());
    settle();
    ok = save(frame->grab(), folder, "card-page.png") && ok;

    // The history of a year of pages: the table with its chain break, then the chart.
    QTemporaryDir pagesFolder;
    // The QTemporaryDir removes these page files when main returns.
    writeYearOfPages(pagesFolder.path());
    page->mnuHistory->trigger();
    HistoryWindow *history = pages->historyWindow();
    history->openFolder(pagesFolder.path());
    history->resize(1100, 640);
    // Waits up to 10 s in 50 ms steps for loading to finish. After that, the picture is taken in
    // whatever state the window is in.
    for (int waited = 0; history->isLoading() && waited < 10000; waited += 50)
        QTest::qWait(50);
    // Finds the first row whose description starts with "Chain break", the row that page 7's extra
    // 25.00 should produce, and centres it for the picture. If no such row is found, the table
    // stays where it was.
    for (int row = 0; row < history->tableModel()->rowCount(); ++row) {
        const QModelIndex description = history->tableModel()->index(row, HistoryTableModel::Description);
        if (description.data().toString().startsWith(QStringLiteral("Chain break"))) {
            history->historyTable->scrollTo(description, QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    settle();
    ok = save(history->grab(), folder, "history.png") && ok;
    history->historyTabs->setCurrentIndex(2);
    settle();
    ok = save(history->grab(), folder, "history-chart.png") && ok;

    // March against the bank's statement: a fee to add, a check and a
    // deposit outstanding, and two equal payments to choose between.
    QTemporaryDir marchFolder;
    // The page starts at 1000 and ends at 1383.58: 1000 − 86.42 + 1200 − 700 − 40 − 40 + 50.
    test::savePage(marchFolder.filePath(QStringLiteral("March.cbk")),
             test::pageTexts(QStringLiteral("1000"),
                       {{QStringLiteral("101"), QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                         QStringLiteral("86.42"), {}, {}},
                        {{}, QStringLiteral("3/5/2026"), QStringLiteral("Paycheck"), {}, QStringLiteral("1200"), {}},
                        {QStringLiteral("102"), QStringLiteral("3/10/2026"), QStringLiteral("Rent"),
                         QStringLiteral("700"), {}, {}},
                        {{}, QStringLiteral("3/12/2026"), QStringLiteral("Gas"), QStringLiteral("40"), {}, {}},
                        {{}, QStringLiteral("3/14/2026"), QStringLiteral("Gas"), QStringLiteral("40"), {}, {}},
                        {{}, QStringLiteral("3/28/2026"), QStringLiteral("Gift"), {}, QStringLiteral("50"), {}}}));
    QFile statement(marchFolder.filePath(QStringLiteral("March 2026.qif")));
    // A failed open marks the run as failed, but the run goes on and the window is still pictured.
    ok = statement.open(QIODevice::WriteOnly) && ok;
    // The statement lists neither check 102 nor the 3/28 gift, and it adds a 5.00 fee. Its two
    // 40.00 lines are dated 3/13 and 3/14, while the page has its two on 3/12 and 3/14.
    statement.write("!Type:Bank\n"
                    "D3/3'26\nT-86.42\nN101\nPGROCER\n^\n"
                    "D3/5'26\nT1,200.00\nPPAYCHECK\n^\n"
                    "D3/13'26\nT-40.00\nPFUEL STOP\n^\n"
                    "D3/14'26\nT-40.00\nPFUEL STOP\n^\n"
                    "D3/31'26\nT-5.00\nPService fee\n^\n");
    statement.close();
    // Beside the register page (its typing stays as it is).
    auto *reconcile = new ReconcileWindow(marchFolder.path(), page, {}, DateOrder::MonthFirst, frame);
    reconcile->setAttribute(Qt::WA_DeleteOnClose);
    reconcile->show();
    reconcile->readStatement(marchFolder.filePath(QStringLiteral("March 2026.qif")));
    for (int waited = 0; reconcile->isReading() && waited < 10000; waited += 50)
        QTest::qWait(50);
    settle();
    // 2,028.58 is the statement's closing balance: 1000 − 86.42 + 1200 − 40 − 40 − 5. It is typed
    // with its thousands comma, as a user would copy it.
    QTest::keyClicks(reconcile->reconcileClosing, QStringLiteral("2,028.58"));
    settle();
    ok = save(reconcile->grab(), folder, "reconcile.png") && ok;

    // The exit code is 0 only if every picture and the statement file were written, which is what
    // tst_screenshots requires.
    return ok ? 0 : 1;
}
