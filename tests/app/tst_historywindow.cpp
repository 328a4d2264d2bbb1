// File > History… of the register page, driven through the real widgets.
#include "LoggedInApplication.h"
#include "chart/BalanceChart.h"
#include "chart/ChartColours.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryWindow.h"
#include "export/ReaderRun.h"
#include "pages/TestPages.h"
#include "fieldfile/NamedFieldFile.h"
#include "fieldfile/RegisterGrid.h"
#include "shell/MDIForm1.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

using Column = RegisterGrid::Column;

void typeInto(QWidget *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    // Waiting for focus before Ctrl+A keeps the select-all from going to whatever held focus
    // before the click.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// The colours of the pixels along a horizontal line through the middle of a
// table row, in the table's own drawing.
QSet<QRgb> rowColours(QTableView *table, int row)
{
    // The line runs across the Page column's cell of that row only.
    const QRect rect = table->visualRect(table->model()->index(row, HistoryTableModel::Page));
    const QImage image = table->viewport()->grab().toImage();
    QSet<QRgb> colours;
    for (int x = rect.left(); x <= rect.right(); ++x)
        colours.insert(image.pixel(x, rect.center().y()) | 0xff000000);
    return colours;
}

// Linear scan for the first row whose description matches exactly. It returns -1 when none does.
int rowOf(HistoryWindow *window, const QString &description)
{
    HistoryTableModel *model = window->tableModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, HistoryTableModel::Description).data().toString() == description)
            return row;
    }
    return -1;
}

} // namespace

// Each test starts from a fresh temporary folder of three pages with a chain break, and a
// logged-in application. openHistory opens the first page and its history.
class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chainBreakIsAWarningRow();
    void searchNarrowsAsYouType_data();
    void searchNarrowsAsYouType();
    void backspaceWidensTheSearchAgain_data();
    void backspaceWidensTheSearchAgain();
    void openingARowOpensThePageThere_data();
    void openingARowOpensThePageThere();
    void typingNotSavedIsAskedFor_data();
    void typingNotSavedIsAskedFor();
    void savedFromOutsideAppearsWithinASecond();
    void sortHoldsForPagesSavedFromOutside();
    void bigFolderIsSortedOffTheWindowsThread();
    void chartMarksTheChainBreak();
    void exportsWhatIsShownForHledger();
    void sizeIsRemembered();
    void followsThePageToAnotherFolder();
    void dateOrderIsRemembered();
    void unreadableFilesAreWarningRows_data();
    void unreadableFilesAreWarningRows();

private:
    // Returns nullptr instead of failing, because QVERIFY's early return only compiles in a void
    // function; callers then QVERIFY the result.
    HistoryWindow *openHistory();

    std::unique_ptr<Application> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeThreePagesWithABreak(m_dir->path());
    m_app = startLoggedIn();
    QVERIFY(m_app);
}

void TestHistoryWindow::cleanup()
{
    // The application is released first, while the folder it has open still exists.
    m_app.reset();
    m_dir.reset();
}

// The register page holds Page1 from the folder; Ctrl+H opens the history
// of that folder, read in full.
HistoryWindow *TestHistoryWindow::openHistory()
{
    frmCheck2 *page = m_app->pages()->registerPage();
    CommonDialog::answerNextWith(m_dir->filePath(QStringLiteral("Page1.cbk")));
    page->runOpenCommand();
    QWidget *field = page->field(RegisterGrid::field(2, Column::Description));
    QTest::mouseClick(field, Qt::LeftButton);
    // A click that did not focus the field means Ctrl+H would go elsewhere, so the helper gives
    // up.
    if (!field->hasFocus())
        return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    HistoryWindow *window = m_app->pages()->historyWindow();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    // Until the folder is read: the window says so by hiding its progress.
    for (int waited = 0; window->isLoading() && waited < 5000; waited += 10)
        QTest::qWait(10);
    return window->isLoading() ? nullptr : window;
}

void TestHistoryWindow::chainBreakIsAWarningRow()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    QCOMPARE(window->folder(), m_dir->path());
    // Five transactions plus one warning row for the chain break.
    QCOMPARE(window->tableModel()->rowCount(), 5 + 1);
    QCOMPARE(window->historySummary->text(),
             QStringLiteral("5 of 5 transactions shown; paid out 246.42, paid in 1,000.00, net 753.58; 1 warning"));
    // Page 1's two rows, then the break before page 2, drawn in the warning colour.
    const QString warning = window->tableModel()->index(2, HistoryTableModel::Description).data().toString();
    // The warning names both balances and their difference: 533.58 against 513.58 is +20.00.
    QVERIFY2(warning.contains(QStringLiteral("533.58")) && warning.contains(QStringLiteral("513.58"))
                 && warning.contains(QStringLiteral("+20.00")),
             qPrintable(warning));
    // The warning colour is checked in the break's own row and absent from the next, so it is not
    // simply the table's background.
    QVERIFY(rowColours(window->historyTable, 2).contains(QColor(HistoryTableModel::kWarningColour).rgb()));
    QVERIFY(!rowColours(window->historyTable, 3).contains(QColor(HistoryTableModel::kWarningColour).rgb()));
}

void TestHistoryWindow::searchNarrowsAsYouType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("summary");

    QTest::newRow("description") << "dentist" << "" << 2
                                 << "2 of 5 transactions shown; paid out 206.42, paid in 0.00, net -206.42";
    QTest::newRow("amount") << "86.42" << "" << 1 << "1 of 5 transactions shown; paid out 86.42, paid in 0.00, net -86.42";
    QTest::newRow("amount with $") << "$86.42" << "" << 1
                                   << "1 of 5 transactions shown; paid out 86.42, paid in 0.00, net -86.42";
    // A number that is a check number too: "$" changes nothing.
    QTest::newRow("check number") << "102" << "" << 1 << "1 of 5 transactions shown; paid out 40.00, paid in 0.00, net -40.00";
    QTest::newRow("check number with $") << "$102" << "" << 1
                                         << "1 of 5 transactions shown; paid out 40.00, paid in 0.00, net -40.00";
    // The search matches the warning row's own text, yet the summary counts 0 of 5, because
    // warnings are not transactions.
    QTest::newRow("the break's own words") << "chain" << "" << 1
                                           << "0 of 5 transactions shown; paid out 0.00, paid in 0.00, net 0.00; 1 warning";
    QTest::newRow("a range from March") << "" << "3/1/2026" << 2
                                        << "2 of 5 transactions shown; paid out 120.00, paid in 500.00, net 380.00";
    // A day of 45 cannot be read, so the From field limits nothing and all six rows, the warning
    // included, stay.
    QTest::newRow("an unreadable date limits nothing") << "" << "3/45/2026" << 6
                                                       << "5 of 5 transactions shown; paid out 246.42, paid in 1,000.00, "
                                                          "net 753.58; 1 warning";
}

void TestHistoryWindow::searchNarrowsAsYouType()
{
    QFETCH(QString, typed);
    QFETCH(QString, from);
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    if (!typed.isEmpty())
        typeInto(window->historySearch, typed);
    if (!from.isEmpty())
        typeInto(window->historyFrom, from);
    // QTEST compares with the current row's data column of the same name.
    QTEST(window->tableModel()->rowCount(), "rows");
    QTEST(window->historySummary->text(), "summary");
    // What the table draws follows: no row below the last one shown.
    const int shown = window->tableModel()->rowCount();
    const QImage image = window->historyTable->viewport()->grab().toImage();
    // Half a row below the last shown row's bottom. Every row of this table shows at least one
    // row, so the position is defined.
    const int below = window->historyTable->rowViewportPosition(shown - 1) + window->historyTable->rowHeight(0) * 3 / 2;
    // Background there proves that the view drew no stale row beyond the filtered ones.
    QCOMPARE(image.pixelColor(40, below), window->historyTable->viewport()->palette().color(QPalette::Base));
}

void TestHistoryWindow::backspaceWidensTheSearchAgain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("summary");

    // "dentist again" minus 6 characters is "dentist", matching both dentist rows again.
    QTest::newRow("back to a shorter word") << "dentist again" << 6 << 2
                                            << "2 of 5 transactions shown; paid out 206.42, paid in 0.00, net -206.42";
    // "86.42" shortened to "86.4" matches nothing, showing that amounts are matched whole, not as
    // a prefix.
    QTest::newRow("an amount shortened is another amount") << "86.42" << 1 << 0
                                                           << "0 of 5 transactions shown; paid out 0.00, paid in 0.00, "
                                                              "net 0.00";
    // "groc" with 4 backspaces is empty, so everything, the warning included, is back.
    QTest::newRow("back to nothing") << "groc" << 4 << 6
                                     << "5 of 5 transactions shown; paid out 246.42, paid in 1,000.00, net 753.58; "
                                        "1 warning";
}

void TestHistoryWindow::backspaceWidensTheSearchAgain()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    typeInto(window->historySearch, typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // Shows that every Backspace reached the search field.
    QCOMPARE(window->historySearch->text(), typed.left(typed.size() - backspaces));
    QTEST(window->tableModel()->rowCount(), "rows");
    QTEST(window->historySummary->text(), "summary");
}

void TestHistoryWindow::openingARowOpensThePageThere_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestHistoryWindow::openingARowOpensThePageThere()
{
    QFETCH(bool, byKeyboard);
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    const int row = rowOf(window, QStringLiteral("dentist again"));
    QVERIFY(row >= 0);
    QTableView *table = window->historyTable;
    const QRect rect = table->visualRect(table->model()->index(row, HistoryTableModel::Description));
    if (byKeyboard) {
        // The click both selects the row and gives the table focus, so Return acts on that row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        // A click before the double-click makes the row current first, as a user's first click
        // would.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }
    frmCheck2 *page = m_app->pages()->registerPage();
    QTRY_COMPARE(page->fieldText(1, Column::Description), QStringLiteral("dentist again"));
    // The page opened is the one holding "dentist again" in row 1, with 500 deposited in row 2.
    QCOMPARE(page->fieldText(2, Column::Deposit), QStringLiteral("500"));
    // The cursor waits in that row's description.
    QTRY_COMPARE(page->focusWidget(), page->field(RegisterGrid::field(1, Column::Description)));
}

void TestHistoryWindow::typingNotSavedIsAskedFor_data()
{
    QTest::addColumn<QString>("answer"); // the button pressed
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("Cancel keeps the page") << "Cancel" << false << false;
    QTest::newRow("Discard opens") << "Discard" << true << false;
    QTest::newRow("Save saves, then opens") << "Save" << true << true;
}

void TestHistoryWindow::typingNotSavedIsAskedFor()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QFETCH(bool, savedFirst);
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    frmCheck2 *page = m_app->pages()->registerPage();
    // Back to the register page, the history left open beside it.
    m_app->frame()->activateWindow();
    // The history window was active, and the typing must reach the register page's window.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m_app->frame()));
    QWidget *field = page->field(RegisterGrid::field(3, Column::Description));
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    // The unsaved typing that makes opening another page ask first.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plumber"));

    MessageBoxAnswerer boxes;
    // A local answerer, separate from any fixture, presses the named button on the save question.
    boxes.answerNextWithButton(answer);
    // The page has a file (Page1.cbk): Save writes it there, asking no name.
    const QString ownFile = m_dir->filePath(QStringLiteral("Page1.cbk"));
    QTableView *table = window->historyTable;
    // Groceries is on Page2.cbk, so double-clicking it asks to replace Page1.cbk on screen.
    const QRect rect = table->visualRect(table->model()->index(rowOf(window, QStringLiteral("Groceries")),
                                                               HistoryTableModel::Description));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_COMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).text, QStringLiteral("Save changes to the page before Page2.cbk replaces it?"));
    QTRY_COMPARE(page->fieldText(1, Column::Description),
                 opened ? QStringLiteral("Groceries") : QStringLiteral("Dentist"));
    QCOMPARE(page->fieldText(3, Column::Description), opened ? QString() : QStringLiteral("Plumber"));
    // Page1 read back from disk holds Plumber only when Save was pressed.
    const FieldFileLoadResult saved = NamedFieldFile::load(ownFile);
    QVERIFY(saved.ok());
    QCOMPARE(saved.set()->read(RegisterGrid::keyName(RegisterGrid::field(3, Column::Description))),
             std::optional<QString>(savedFirst ? QStringLiteral("Plumber") : QString()));
    // Three files means Save wrote Page1.cbk in place and left no copy.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3); // no copy beside it
    // No scripted file-dialog answer left over confirms that Save asked no name.
    QVERIFY(!CommonDialog::hasScriptedAnswers());
    if (savedFirst) {
        // Once the history has read the saved file again: still the same
        // three pages, no copy whose rows would show twice.
        QTest::qWait(1100);
        QCOMPARE(window->ledger().pageCount(), 3);
        QCOMPARE(window->ledger().transactionCount(), 5);
    }
}

void TestHistoryWindow::savedFromOutsideAppearsWithinASecond()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    const int row = rowOf(window, QStringLiteral("Groceries"));
    QTableView *table = window->historyTable;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, HistoryTableModel::Description)).center());
    QTRY_COMPARE(table->currentIndex().row(), row);

    // A page dated December 2025 sorts first, adding one row and a second chain break.
    savePage(m_dir->filePath(QStringLiteral("Page0.cbk")),
             pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("12/1/2025"), QStringLiteral("Early rent"),
                                                QStringLiteral("10"), {}, {}}}));
    QTRY_COMPARE_WITH_TIMEOUT(window->tableModel()->rowCount(), 6 + 2, 1000); // and a new break after it
    // The row the user was on is still the current one, though it moved down.
    QCOMPARE(table->currentIndex().siblingAtColumn(HistoryTableModel::Description).data().toString(),
             QStringLiteral("Groceries"));
    // Both new rows come before Groceries, so it moves down two.
    QCOMPARE(table->currentIndex().row(), row + 2);
}

void TestHistoryWindow::sortHoldsForPagesSavedFromOutside()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    QTableView *table = window->historyTable;
    QHeaderView *header = table->horizontalHeader();
    const QPoint payment(header->sectionViewportPosition(HistoryTableModel::Payment) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, payment);
    // Whatever the first click set, the second leaves descending order, which the next line
    // checks.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, payment);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // The folder is read again with the new page, its rows sorted where it
    // is read: the largest payment comes first.
    savePage(m_dir->filePath(QStringLiteral("Page0.cbk")),
             pageTexts(QStringLiteral("100"), {{{}, QStringLiteral("12/1/2025"), QStringLiteral("Early rent"),
                                                QStringLiteral("999"), {}, {}}}));
    const QAbstractItemModel *model = table->model();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 6 + 2, 1000);
    QVector<double> payments;
    QString largest;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Warning rows have no transaction and deposits have no payment; both are skipped, leaving
        // the four payments.
        const RegisterTransaction *t = window->ledger().transaction(window->tableModel()->entryAt(row));
        if (!t || !t->payment)
            continue;
        if (payments.isEmpty())
            largest = t->description;
        payments.append(t->payment->toDouble());
    }
    QCOMPARE(largest, QStringLiteral("Early rent"));
    QCOMPARE(payments.size(), 4);
    // Checked through reversed iterators, ascending order read backwards means the payments run
    // from largest down.
    QVERIFY(std::is_sorted(payments.crbegin(), payments.crend()));
}

void TestHistoryWindow::bigFolderIsSortedOffTheWindowsThread()
{
    // More rows than the window sorts itself: pages of 31 rows each after the three.
    const QStringList words {"Zinnia", "apple", "Mango", "banana", "Kiwi", "cherry"};
    // Integer division can round down, so 2 extra pages push the total past the limit. For a limit
    // of 1000: 1000/31 = 32, plus 2 gives 34 pages and 1054 rows.
    const int pages = HistoryTableModel::kSortedHereAtMost / 31 + 2;
    for (int page = 0; page < pages; ++page) {
        QVector<TestRow> rows;
        for (int row = 0; row < 31; ++row)
            rows.append({{}, QStringLiteral("4/%1/2026").arg(row % 28 + 1),
                         QStringLiteral("%1 %2").arg(words.at((page + row) % words.size())).arg(row), QStringLiteral("1"), {}, {}});
        // Numbering from 10 keeps these files clear of the three existing pages.
        savePage(m_dir->filePath(QStringLiteral("Page%1.cbk").arg(page + 10)), pageTexts(QStringLiteral("1000"), rows));
    }
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    QTableView *table = window->historyTable;
    const QAbstractItemModel *model = table->model();
    QVERIFY(model->rowCount() > HistoryTableModel::kSortedHereAtMost);
    const QString firstBefore = model->index(0, HistoryTableModel::Description).data().toString();

    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(HistoryTableModel::Description) + 5, header->height() / 2));
    // The click returns at once, the rows as they were; sorted when the folder's reader has sorted them.
    QCOMPARE(model->index(0, HistoryTableModel::Description).data().toString(), firstBefore);
    const auto sorted = [model] {
        for (int row = 1; row < model->rowCount(); ++row) {
            // Sorted means each description is case-insensitively no greater than the next.
            if (model->index(row - 1, HistoryTableModel::Description).data().toString().compare(
                    model->index(row, HistoryTableModel::Description).data().toString(), Qt::CaseInsensitive)
                > 0)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sorted(), 5000);
    QVERIFY(model->index(0, HistoryTableModel::Description).data().toString().startsWith(QStringLiteral("apple")));
}

void TestHistoryWindow::chartMarksTheChainBreak()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    QTabBar *tabs = window->historyTabs->tabBar();
    // Tab index 2 is the chart's tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(window) && window->balanceChart->isVisible());
    BalanceChart *chart = window->balanceChart;
    const QImage image = chart->grab().toImage();
    // Searches a 13 by 13 square around the point for the exact colour, alpha forced as in
    // rowColours, to allow for antialiasing and rounding.
    const auto near = [&](QPointF at, QRgb colour) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const QPoint p = at.toPoint() + QPoint(dx, dy);
                if (image.rect().contains(p) && (image.pixel(p) | 0xff000000) == colour)
                    return true;
            }
        return false;
    };
    // The break at page 2's first date and starting balance; the line holds
    // page 3's first balance until its last row.
    QVERIFY(near(chart->positionOf(QDate(2026, 2, 3), 533.58), chartcolour::kBreak));
    // At page 3's balance the break colour is absent and the line colour present, so the line
    // continues there without a break mark.
    QVERIFY(!near(chart->positionOf(QDate(2026, 3, 20), 373.58), chartcolour::kBreak));
    QVERIFY(near(chart->positionOf(QDate(2026, 3, 20), 373.58), chartcolour::kLine));
}

void TestHistoryWindow::exportsWhatIsShownForHledger()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    typeInto(window->historySearch, QStringLiteral("dentist"));
    const QString target = m_dir->filePath(QStringLiteral("shown.journal"));
    // The history's export asks for a file name; this answer saves to shown.journal.
    CommonDialog::answerNextWith(target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_VERIFY(QFile::exists(target));

    // hledger print must parse the file, with a fixed UTF-8 locale, and exit 0.
    const ReaderRun run = runReader(QStringLiteral("hledger"), {QStringLiteral("-f"), target, QStringLiteral("print")},
                                    {}, {QStringLiteral("LANG=C.UTF-8")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe(QStringLiteral("hledger print"))));
    // Only the two dentist rows shown by the search were exported; Groceries, filtered out, was
    // not.
    QCOMPARE(int(run.out.count("Dentist")) + int(run.out.count("dentist again")), 2);
    QVERIFY(!run.out.contains("Groceries"));
}

void TestHistoryWindow::sizeIsRemembered()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    window->resize(720, 480);
    QTRY_COMPARE(window->size(), QSize(720, 480));
    QTest::mouseClick(window->historySearch, Qt::LeftButton);
    // Ctrl+W closes the window, which is when its size is stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!window->isVisible());

    // A new window reads the stored size as it is built.
    HistoryWindow again;
    QCOMPARE(again.size(), QSize(720, 480));
}

void TestHistoryWindow::followsThePageToAnotherFolder()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    const QString other = m_dir->filePath(QStringLiteral("2027"));
    QVERIFY(QDir().mkpath(other));
    savePage(other + QStringLiteral("/January.cbk"),
             pageTexts(QStringLiteral("10"), {{{}, QStringLiteral("1/2/2027"), QStringLiteral("Coffee"),
                                               QStringLiteral("3.50"), {}, {}}}));
    m_app->frame()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m_app->frame()));
    frmCheck2 *page = m_app->pages()->registerPage();
    // The page moves to another folder, one level down, that holds a single page.
    CommonDialog::answerNextWith(other + QStringLiteral("/January.cbk"));
    page->runOpenCommand();
    QWidget *field = page->field(RegisterGrid::field(1, Column::Description));
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
    // Ctrl+H retargets the open history to the page's new folder, which shows its one row.
    QTRY_COMPARE(window->folder(), other);
    QTRY_COMPARE(window->tableModel()->rowCount(), 1);
    QCOMPARE(m_app->pages()->historyWindow(), window); // the same window, not a second one
}

void TestHistoryWindow::dateOrderIsRemembered()
{
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    // Month first is the default for the en_US locale.
    QVERIFY(window->mnuMonthFirst->isChecked()); // en_US
    QTest::mouseClick(window->historySearch, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // Alt+V opens the View menu, and D chooses day first.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
    QTRY_VERIFY(window->mnuDayFirst->isChecked());
    QTest::mouseClick(window->historySearch, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!window->isVisible());

    HistoryWindow again;
    QVERIFY(again.mnuDayFirst->isChecked());
}

void TestHistoryWindow::unreadableFilesAreWarningRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason"); // word for word what an export of the folder says
    QTest::newRow("damaged page") << "Damaged.cbk" << "is a damaged page file (The field file is cut short.)";
    QTest::newRow("card table") << "Cards.cbk" << "is a card table, not a register page";
    // {dir} stands for the temporary folder and is filled in after the fetch, since the data
    // function does not know it.
    QTest::newRow("link to nothing") << "Dangling.cbk" << "is a link to nothing: {dir}/Gone.cbk does not exist";
    QTest::newRow("link that loops") << "Loop.cbk" << "is a link that leads round in a loop";
}

// A file of the folder that is no page is one warning row that says why,
// with the pages' rows around it.
void TestHistoryWindow::unreadableFilesAreWarningRows()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QDir dir(m_dir->path());
    const QString path = dir.filePath(file);
    HistoryWindow *window = openHistory();
    QVERIFY(window);
    QTRY_VERIFY(window->tableModel()->rowCount() > 0);
    const int before = window->tableModel()->rowCount();
    // Replacing at run time lets the expected text match the link target's full path.
    reason.replace(QStringLiteral("{dir}"), dir.path());
    if (file == QLatin1String("Damaged.cbk")) {
        QFile page(dir.filePath(QStringLiteral("Page1.cbk")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The first 100 bytes of a real page give a file that starts as a page but is cut short.
        damaged.write(page.readAll().left(100));
    } else if (file == QLatin1String("Cards.cbk")) {
        NamedFieldSet cards;
        // A file of 160 name fields and no register fields reads as a card table.
        for (int cell = 1; cell <= 160; ++cell)
            cards.write(NamedFieldSet::nameKey(cell), QStringLiteral("card %1").arg(cell));
        QVERIFY(NamedFieldFile::save(cards, path).ok());
    } else {
        // Loop.cbk links to itself; the other two link to Gone.cbk, which is never created.
        QVERIFY(QFile::link(dir.filePath(file == QLatin1String("Loop.cbk") ? file : QStringLiteral("Gone.cbk")), path));
    }
    // The path is shown in native separators, so the expected row uses them too.
    const QString row = QStringLiteral("To check: %1: %2").arg(QDir::toNativeSeparators(path), reason);
    QTRY_VERIFY2_WITH_TIMEOUT(rowOf(window, row) >= 0, qPrintable(row), 10000); // the window follows the folder
    // Exactly one new row: the pages' rows stay as they were around it.
    QCOMPARE(window->tableModel()->rowCount(), before + 1); // one row, the pages' rows around it
}

QUILLANE_TEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
