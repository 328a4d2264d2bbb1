// The CSV layout dialog through its real widgets: the first rows shown as
// they will be read while the fields change, a row that does not read
// shown in red with its reason, and, from the reconcile window, a CSV whose
// header names no columns the usual way asking for a layout, saved by name,
// after which that bank's next file reads without asking.
#include "../pages/TestPages.h"
#include "reconcile/CsvLayoutDialog.h"
#include "reconcile/ReconcileWindow.h"
#include "register/frmCheck2.h"
#include "shell/CommonDialog.h"
#include "shell/SettingsFile.h"
#include "statements/CsvLayoutGuess.h"
#include "statements/CsvLayoutStore.h"
#include "statements/ReconciliationRecord.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace quillane;

namespace {

// Fixture paths start from the QUILLANE_SOURCE_DIR environment variable; if it is unset, the path
// falls back to "/tests/statements/fixtures/<name>" from the filesystem root.
QString fixture(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("QUILLANE_SOURCE_DIR")) + QStringLiteral("/tests/statements/fixtures/") + name;
}

// Counts only strongly red pixels: (200, 30, 30) passes, but (200, 100, 30) fails on green and
// (140, 20, 20) fails on red.
bool isRed(const QColor &c)
{
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

// A null area means the whole widget is grabbed; otherwise only that rectangle is. Each pixel adds
// the bool from isRed, so the result is the number of red pixels.
int redPixels(QWidget *widget, QRect area = {})
{
    const QImage image = widget->grab(area.isNull() ? widget->rect() : area).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isRed(image.pixelColor(x, y));
    return count;
}

// The preview's rows as shown: "line | date | description | check | amount | balance | why".
QString shownRows(QTableView *view, int count)
{
    // Reads at most count rows: asking for 4 from a model with 2 rows returns 2 lines. Lines are
    // joined with '\n' and have no trailing newline, so the expected strings in the data rows end
    // without one.
    QStringList rows;
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < std::min(count, model->rowCount()); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QLatin1Char('\n'));
}

// The keyboard goes to the window the widget is in, as when the user is in it.
void focusIn(QWidget *widget)
{
    // Keyboard events only reach the active window, so the window is activated and polled until
    // the window system reports it active; only then does setFocus take effect. A QVERIFY that
    // fails here returns from this helper only, but still marks the test as failed.
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
        QTRY_VERIFY(widget->window()->isActiveWindow());
    }
    widget->setFocus(Qt::TabFocusReason);
}

// Keys go to QApplication::focusWidget(), which the QVERIFY has just shown to be this widget, so a
// combo box gets each key just as it would from a user. For example, Key_Down three times moves a
// combo three entries down.
void focusAndKey(QWidget *widget, Qt::Key key, int times = 1)
{
    focusIn(widget);
    QVERIFY(widget->hasFocus());
    for (int k = 0; k < times; ++k)
        QTest::keyClick(QApplication::focusWidget(), key);
}

// Ctrl+A selects what the field already holds, so the typed text replaces it: a spin box showing 2
// reads 0 after typing "0".
void typeInto(QWidget *widget, const QString &text)
{
    focusIn(widget);
    QVERIFY(widget->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Space presses the focused button the way a keyboard user does, so the button's clicked handling
// runs.
void press(QWidget *button)
{
    focusIn(button);
    QVERIFY(button->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// A missing object name stops the whole run with qFatal, rather than letting a test go on with a
// null pointer.
template <typename T>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

// Each test starts with no saved CSV layouts and a fresh temporary folder, so a layout saved by
// one test cannot make another test's file read without asking.
class CsvLayoutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewFollowsTheFields_data();
    void previewFollowsTheFields();
    void raggedRowShowsItsReasonInRed();
    void everyControlIsNamed();
    void unnamedColumnsAskForALayoutThenTheBanksNextFileReadsWithIt();
    void cancelledLayoutReadsNothing();
    void editLayoutChangesTheSavedOne();
    void newLayoutForAFileThatReadsByItsHeader();

private:
    // The window over a folder with one March page; the statement chosen
    // in the file dialog by the keyboard.
    void openWindow();
    // choose answers the next file dialog with the given path, presses Choose by the keyboard, and
    // waits up to 10 seconds for statementShown.
    void choose(const QString &statement);

    // Each test's files, such as the page and the copied statements, are written into this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The window is given a raw pointer to this page, so cleanup destroys the window before the
    // page and the page before the folder.
    std::unique_ptr<frmCheck2> m_page;
    std::unique_ptr<ReconcileWindow> m_window;
};

void CsvLayoutDialogTest::init()
{
    // Removing the StatementLayouts group clears every saved layout, so layout lookups start
    // empty.
    storeSettings([](QSettings &settings) { settings.remove(QStringLiteral("StatementLayouts")); });
    m_dir = std::make_unique<QTemporaryDir>();
}

void CsvLayoutDialogTest::cleanup()
{
    m_window.reset();
    m_page.reset();
    m_dir.reset();
}

void CsvLayoutDialogTest::previewFollowsTheFields_data()
{
    // The CSV fixture is opened in the dialog with the layout guessed under month-first dates.
    QTest::addColumn<QString>("file");
    // guessed holds the first four preview rows as read with the guessed layout.
    QTest::addColumn<QString>("guessed");
    QTest::addColumn<QString>("changed"); // the field the user changes: "date order" or "skip 0"
    // afterwards holds the first preview row once the field has been changed, now holding the
    // reason it does not read.
    QTest::addColumn<QString>("afterwards");

    QTest::newRow("(b) Date;Payee;Debit;Credit, decimal commas, day first")
        << "payee-debit-credit.csv"
        << "2 | 2026-02-14 | Grocery Outlet #112 |  | -58.12 |  | \n"
           "3 | 2026-02-21 | Airline \"Blue\" tickets |  | -1205.00 |  | \n"
           "4 | 2026-03-01 | Payment - thank you |  | 500.00 |  | \n"
           "5 | 2026-03-13 | Caf\u00e9 M\u00fcller |  | -4.80 |  | "
        << "date order"
        << "2 |  |  |  |  |  | the date \"14.02.2026\" reads only day first, but the file is read month first: choose the other date order";
    QTest::newRow("(c) account details before the table")
        << "account-info.csv"
        << "6 | 2026-03-02 | ONLINE TRANSFER FROM SAVINGS |  | 200.00 | 1200.00 | \n"
           "7 | 2026-03-05 | CHECK 1043 | 1043 | -75.25 | 1124.75 | \n"
           "8 | 2026-03-09 | DEBIT CARD PURCHASE - HARDWARE |  | -19.99 | 1104.76 | "
        << "skip 0"
        << "2 |  |  |  |  |  | the row has 2 columns, but the layout reads column 6 (balance); the layout does not "
           "fit this file";
}

void CsvLayoutDialogTest::previewFollowsTheFields()
{
    QFETCH(QString, file);
    QString error;
    // headOf reads the start of the file that the guess and the preview work from; any read error
    // fails the test before the dialog is built.
    const QByteArray head = CsvLayoutDialog::headOf(fixture(file), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    CsvLayoutDialog dialog(fixture(file), head, guessCsvLayout(head, DateOrder::MonthFirst));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *preview = child<QTableView>(&dialog, "csvLayoutPreview");
    auto *message = child<QLabel>(&dialog, "csvLayoutMessage");
    // QTEST compares against the data row's guessed column; the guess must read every shown row
    // with no message and no red.
    QTEST(shownRows(preview, 4), "guessed");
    QCOMPARE(message->text(), QString());
    QCOMPARE(redPixels(preview), 0);
    QVERIFY(!child<QPushButton>(&dialog, "csvLayoutSave")->isEnabled()); // no name yet

    QFETCH(QString, changed);
    // For file (b), Key_Up moves the date order box to month first, as the expected message shows.
    // For file (c), the skip field is set to 0 instead.
    if (changed == QLatin1String("date order"))
        focusAndKey(child<QComboBox>(&dialog, "csvLayoutDateOrder"), Qt::Key_Up);
    else
        typeInto(child<QSpinBox>(&dialog, "csvLayoutSkip"), QStringLiteral("0"));
    QTEST(shownRows(preview, 1), "afterwards");
    // After the change, the message must say that rows do not read, and both the message and the
    // preview's viewport must show red.
    QVERIFY2(message->text().contains(QStringLiteral("do not read")), qPrintable(message->text()));
    QVERIFY(redPixels(message) > 20);
    QVERIFY(redPixels(preview->viewport()) > 20);
}

void CsvLayoutDialogTest::raggedRowShowsItsReasonInRed()
{
    const QString path = m_dir->filePath(QStringLiteral("ragged.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Posted,Text,Sum\n3/1/2026,Shop,-1.00\n3/2/2026,Short\n3/3/2026,Pay,2.00\n");
    file.close();
    QString error;
    const QByteArray head = CsvLayoutDialog::headOf(path, &error);
    CsvLayoutDialog dialog(path, head, guessCsvLayout(head, DateOrder::MonthFirst));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Only the date column is known from the file; the amount is chosen by the keyboard.
    QCOMPARE(child<QComboBox>(&dialog, "csvLayoutDate")->currentText(), QStringLiteral("Column 1: Posted"));
    QCOMPARE(child<QComboBox>(&dialog, "csvLayoutAmount")->currentText(), QStringLiteral("(none)"));
    auto *preview = child<QTableView>(&dialog, "csvLayoutPreview");
    QVERIFY(child<QLabel>(&dialog, "csvLayoutMessage")->text().contains(QStringLiteral("neither an amount column")));
    // The amount box starts at "(none)", so three presses of Key_Down pass Columns 1 and 2 and
    // stop on Column 3.
    focusAndKey(child<QComboBox>(&dialog, "csvLayoutAmount"), Qt::Key_Down, 3);
    QCOMPARE(child<QComboBox>(&dialog, "csvLayoutAmount")->currentText(), QStringLiteral("Column 3: Sum"));

    QCOMPARE(shownRows(preview, 3),
             QStringLiteral("2 | 2026-03-01 |  |  | -1.00 |  | \n"
                            "3 |  |  |  |  |  | the row has 2 columns, but the layout reads column 3 (amount); the "
                            "layout does not fit this file\n"
                            "4 | 2026-03-03 |  |  | 2.00 |  | "));
    // Columns are sized to their contents first, so each row's band, from its first cell's
    // rectangle to its last cell's, covers what the row shows.
    preview->resizeColumnsToContents();
    const QAbstractItemModel *model = preview->model();
    const auto rowArea = [&](int row) {
        return preview->visualRect(model->index(row, 0)).united(preview->visualRect(model->index(row, model->columnCount() - 1)));
    };
    // Only the middle row, the one that does not read, may hold red pixels; the rows above and
    // below must have none.
    QCOMPARE(redPixels(preview->viewport(), rowArea(0)), 0);
    QVERIFY(redPixels(preview->viewport(), rowArea(1)) > 20);
    QCOMPARE(redPixels(preview->viewport(), rowArea(2)), 0);
}

// The file has no header and a line before the table, so the dialog built from its guess shows its
// full set of controls.
void CsvLayoutDialogTest::everyControlIsNamed()
{
    QString error;
    const QByteArray head = CsvLayoutDialog::headOf(fixture(QStringLiteral("no-header.tsv")), &error);
    CsvLayoutDialog dialog(fixture(QStringLiteral("no-header.tsv")), head, guessCsvLayout(head, DateOrder::MonthFirst));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int reachable = 0;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        // Only controls a Tab can reach count: visible, with tab focus, with an object name, and
        // placed directly on the dialog. Each of them must have an accessible name, and at least
        // 17 must be found.
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus) || widget->objectName().isEmpty()
            || widget->parentWidget() != &dialog)
            continue;
        ++reachable;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(reachable >= 17);
    // Every label's and button's Alt key is its own.
    QStringList keys;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        // The mnemonic is the character after the first '&': "&Date" gives "d". Each key is
        // lowercased, so "&D" and "&d" count as the same key.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size())
            keys << text.mid(at + 1, 1).toLower();
    }
    QVERIFY(keys.size() >= 16);
    // Turning the list into a set drops duplicates, so the sizes match only if no two labels or
    // buttons share an Alt key.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    // The guess: a tab between columns, the line before the table skipped, no header.
    QCOMPARE(child<QComboBox>(&dialog, "csvLayoutDelimiter")->currentText(), QStringLiteral("Tab"));
    QCOMPARE(child<QSpinBox>(&dialog, "csvLayoutSkip")->value(), 1);
    QVERIFY(!child<QCheckBox>(&dialog, "csvLayoutHeader")->isChecked());
    // Without a header, the date box names the column by a sample value from the file instead of a
    // header name.
    QCOMPARE(child<QComboBox>(&dialog, "csvLayoutDate")->currentText(), QStringLiteral("Column 1 (03/31/2026)"));
}

void CsvLayoutDialogTest::openWindow()
{
    // The page has an opening balance of 1000 and two rows, the grocer's check and the paycheck,
    // which the March CSV fixtures are matched against.
    test::savePage(m_dir->filePath(QStringLiteral("Page1.cbk")),
                   test::pageTexts(QStringLiteral("1000"),
                                   {{QStringLiteral("101"), QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                                     QStringLiteral("86.42"), {}, {}},
                                    {{}, QStringLiteral("3/5/2026"), QStringLiteral("Paycheck"), {}, QStringLiteral("1200"), {}}}));
    m_page = std::make_unique<frmCheck2>();
    // The window reads the folder's pages and is tied to the page object on screen and to the
    // page's file.
    m_window = std::make_unique<ReconcileWindow>(m_dir->path(), m_page.get(), m_dir->filePath(QStringLiteral("Page1.cbk")));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void CsvLayoutDialogTest::choose(const QString &statement)
{
    // The spy is made before the press, so an emit during the press is not missed.
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    // The path is set up in advance as the answer to the file dialog that the press opens, so no
    // dialog waits for a user.
    CommonDialog::answerNextWith(statement);
    press(child<QPushButton>(m_window.get(), "reconcileChoose"));
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
}

void CsvLayoutDialogTest::unnamedColumnsAskForALayoutThenTheBanksNextFileReadsWithIt()
{
    openWindow();
    const QString march = m_dir->filePath(QStringLiteral("March.csv"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("unnamed-columns.csv")), march));
    test::MessageBoxAnswerer answerer;
    choose(march);
    // No session exists yet: the file waits on the layout dialog instead of being read.
    QVERIFY(!m_window->session());
    auto *dialog = m_window->findChild<CsvLayoutDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(answerer.seen().isEmpty()); // the dialog, not a message, answers a file it cannot read yet
    // The status line names the file that is waiting for a layout.
    QVERIFY(m_window->findChild<QLabel *>(QStringLiteral("reconcileStatus"))->text().contains(QStringLiteral("March.csv")));

    // The guess: semicolons, two lines skipped, the columns the header does name.
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutDelimiter")->currentText(), QStringLiteral("Semicolon"));
    QCOMPARE(child<QSpinBox>(dialog, "csvLayoutSkip")->value(), 2);
    QVERIFY(child<QCheckBox>(dialog, "csvLayoutHeader")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutDate")->currentText(), QStringLiteral("Column 1: Booked"));
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutDescription")->currentText(), QStringLiteral("Column 2: Description"));
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutBalance")->currentText(), QStringLiteral("Column 4: Balance"));
    QVERIFY(child<QCheckBox>(dialog, "csvLayoutDecimalComma")->isChecked());
    auto *save = child<QPushButton>(dialog, "csvLayoutSave");
    // Save stays disabled until the layout has a name.
    QVERIFY(!save->isEnabled());

    // As in the ragged test, three presses of Key_Down move the amount box from "(none)" to Column
    // 3.
    focusAndKey(child<QComboBox>(dialog, "csvLayoutAmount"), Qt::Key_Down, 3);
    typeInto(child<QLineEdit>(dialog, "csvLayoutName"), QStringLiteral("Bank of Semicolons"));
    QCOMPARE(shownRows(child<QTableView>(dialog, "csvLayoutPreview"), 1),
             QStringLiteral("4 | 2026-03-03 | GROCER |  | -86.42 | 913.58 | "));
    QVERIFY(save->isEnabled());
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    press(save);
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    QVERIFY(m_window->session());
    // With the layout saved, the statement is read: two bookings match the page and one is the
    // bank's only. The closing balance, 2108.58, comes from the file.
    QCOMPARE(child<QTreeWidget>(m_window.get(), "reconcileMatched")->topLevelItemCount(), 2);
    QCOMPARE(child<QTreeWidget>(m_window.get(), "reconcileBankOnly")->topLevelItemCount(), 1);
    QCOMPARE(child<QLineEdit>(m_window.get(), "reconcileClosing")->text(), QStringLiteral("2108.58"));
    auto *layouts = child<QComboBox>(m_window.get(), "reconcileLayout");
    // The layout box now shows the saved layout by its name.
    QCOMPARE(layouts->currentText(), QStringLiteral("CSV layout: Bank of Semicolons"));
    QSettings settings = applicationSettings();
    const std::optional<CsvLayout> kept = CsvLayoutStore(settings).layout(QStringLiteral("Bank of Semicolons"));
    QVERIFY(kept);
    // The stored file shape is the header's column names, lowercased and joined with " | ".
    QCOMPARE(kept->fileShape, QStringLiteral("header: booked | description | sum | balance"));

    // April from the same bank, with the header's own choice back in the
    // box: read through the layout without asking.
    focusAndKey(layouts, Qt::Key_Home);
    QCOMPARE(layouts->currentIndex(), 0);
    const QString april = m_dir->filePath(QStringLiteral("April.csv"));
    QFile file(april);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // April has the same lines before the table and the same header as March, plus one booking
    // with a decimal comma and a dot between thousands.
    file.write("Account statement;Checking 4471\n;\nBooked;Description;Sum;Balance\n"
               "01.04.2026;GROCER;-10,00;2.098,58\n");
    file.close();
    choose(april);
    QVERIFY(m_window->session());
    // Either no layout dialog exists or it is hidden; either way, nothing asked about April.
    QVERIFY(!m_window->findChild<CsvLayoutDialog *>() || !m_window->findChild<CsvLayoutDialog *>()->isVisible());
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(m_window->session()->statement().transactions.size(), 1);
    // The status names the saved layout, which shows that it was found for this file even though
    // the box was on its first entry.
    QVERIFY2(child<QLabel>(m_window.get(), "reconcileStatus")->text().contains(QStringLiteral("Bank of Semicolons")),
             qPrintable(child<QLabel>(m_window.get(), "reconcileStatus")->text()));
}

void CsvLayoutDialogTest::cancelledLayoutReadsNothing()
{
    openWindow();
    const QString march = m_dir->filePath(QStringLiteral("March.csv"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("unnamed-columns.csv")), march));
    choose(march);
    auto *dialog = m_window->findChild<CsvLayoutDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // Escape cancels the dialog; the poll then waits until the dialog no longer exists as a child
    // of the window.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!m_window->findChild<CsvLayoutDialog *>());
    QVERIFY(!m_window->session());
    QSettings settings = applicationSettings();
    // Cancelling stores no layout, starts no session, leaves the status on the file, and writes no
    // reconciliation record.
    QVERIFY(CsvLayoutStore(settings).names().isEmpty());
    QVERIFY2(child<QLabel>(m_window.get(), "reconcileStatus")->text().contains(QStringLiteral("March.csv")),
             qPrintable(child<QLabel>(m_window.get(), "reconcileStatus")->text()));
    QVERIFY(!QFile::exists(ReconciliationRecord::fileNameIn(m_dir->path())));
}

void CsvLayoutDialogTest::editLayoutChangesTheSavedOne()
{
    // Saved once with the amounts read with a decimal point: every row fails.
    CsvLayout saved;
    saved.name = QStringLiteral("Bank of Semicolons");
    saved.delimiter = ';';
    saved.skipLines = 2;
    saved.dateColumn = 0;
    saved.descriptionColumn = 1;
    saved.amountColumn = 2;
    saved.dateOrder = DateOrder::DayFirst;
    storeSettings([&](QSettings &settings) { CsvLayoutStore(settings).save(saved); });
    openWindow();
    auto *layouts = child<QComboBox>(m_window.get(), "reconcileLayout");
    auto *edit = child<QPushButton>(m_window.get(), "reconcileEditLayout");
    // The layout box starts on its first entry; one Key_Down moves it to the saved layout, which
    // enables Edit.
    QVERIFY(!edit->isEnabled()); // the header's own choice has nothing to edit
    focusAndKey(layouts, Qt::Key_Down);
    QCOMPARE(layouts->currentText(), QStringLiteral("CSV layout: Bank of Semicolons"));
    QVERIFY(edit->isEnabled());

    const QString march = m_dir->filePath(QStringLiteral("March.csv"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("unnamed-columns.csv")), march));
    test::MessageBoxAnswerer answerer;
    answerer.answerNext(QMessageBox::Ok);
    choose(march);
    QVERIFY(!m_window->session());
    QVERIFY2(answerer.seen().size() == 1 && answerer.seen().at(0).text.contains(QStringLiteral("March.csv, line 4")),
             qPrintable(answerer.seen().value(0).text));

    // Edit opens the dialog filled in from the saved layout, so its name field already holds that
    // layout's name.
    press(edit);
    auto *dialog = m_window->findChild<CsvLayoutDialog *>();
    QVERIFY(dialog);
    QCOMPARE(child<QLineEdit>(dialog, "csvLayoutName")->text(), saved.name);
    auto *preview = child<QTableView>(dialog, "csvLayoutPreview");
    QVERIFY(redPixels(preview->viewport()) > 20);
    // Space ticks Decimal comma, and the first row then reads. The balance stays empty because the
    // saved layout has no balance column.
    focusAndKey(child<QCheckBox>(dialog, "csvLayoutDecimalComma"), Qt::Key_Space);
    QCOMPARE(shownRows(preview, 1), QStringLiteral("4 | 2026-03-03 | GROCER |  | -86.42 |  | "));
    QCOMPARE(redPixels(preview->viewport()), 0);
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    press(child<QPushButton>(dialog, "csvLayoutSave"));
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    QVERIFY(m_window->session());
    QCOMPARE(answerer.seen().size(), 1); // the same name is replaced without asking
    QSettings settings = applicationSettings();
    QVERIFY(CsvLayoutStore(settings).layout(saved.name)->decimalComma);
    // Only one layout stays stored, now with decimal comma on.
    QCOMPARE(CsvLayoutStore(settings).names(), QStringList {saved.name});
}

void CsvLayoutDialogTest::newLayoutForAFileThatReadsByItsHeader()
{
    openWindow();
    const QString file = m_dir->filePath(QStringLiteral("card.csv"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("payee-debit-credit.csv")), file));
    choose(file);
    // The fixture's header names its columns, so it reads with no dialog.
    QVERIFY(m_window->session()); // read by its header, without asking
    QVERIFY(!m_window->findChild<CsvLayoutDialog *>());

    press(child<QPushButton>(m_window.get(), "reconcileNewLayout"));
    auto *dialog = m_window->findChild<CsvLayoutDialog *>();
    QVERIFY(dialog);
    // New Layout starts from the guess for the file open in the window: the amount kind box sits
    // on its second entry with the Debit column set, and the single amount box is disabled.
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutAmountKind")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(dialog, "csvLayoutDebit")->currentText(), QStringLiteral("Column 3: Debit"));
    QVERIFY(!child<QComboBox>(dialog, "csvLayoutAmount")->isEnabled());
    typeInto(child<QLineEdit>(dialog, "csvLayoutName"), QStringLiteral("Card"));
    QSignalSpy shown(m_window.get(), &ReconcileWindow::statementShown);
    press(child<QPushButton>(dialog, "csvLayoutSave"));
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
    QVERIFY(m_window->session());
    // All four bookings of the fixture are read through the newly saved layout.
    QCOMPARE(m_window->session()->statement().transactions.size(), 4);
    QCOMPARE(child<QComboBox>(m_window.get(), "reconcileLayout")->currentText(), QStringLiteral("CSV layout: Card"));
}

QUILLANE_TEST_MAIN(CsvLayoutDialogTest)
#include "tst_csvlayoutdialog.moc"
