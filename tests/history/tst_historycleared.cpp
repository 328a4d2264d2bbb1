// The history's Cleared column and its "not cleared yet" filter, from the
// folder's record of reconciliations, through the real window.
#include "common/AmountReading.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryWindow.h"
#include "pages/TestPages.h"
#include "shell/CommonDialog.h"
#include "statements/ReconciliationRecord.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

namespace {

// Returns only the value of readAmount's result; the callers pass fixed literals.
Decimal money(const char *text)
{
    return readAmount(QString::fromLatin1(text)).value;
}

// Returns the Cleared cell of the first row with this description; a description the model does
// not list gives "(not shown)", which the data rows use for a row the filter hides.
QString clearedText(HistoryWindow &window, const QString &description)
{
    HistoryTableModel *model = window.tableModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, HistoryTableModel::Description).data().toString() == description)
            return model->index(row, HistoryTableModel::Cleared).data().toString();
    return QStringLiteral("(not shown)");
}

// The grocer's row was cleared as it is; the rent was cleared at 700.00
// and has been typed as 750.00 since; the gift was never cleared.
void writeReconciledPage(const QString &folder)
{
    // The grocer and rent rows hold payments under check numbers 101 and 102; the gift's 50 sits
    // one column further on, in the column for money coming in.
    savePage(QDir(folder).filePath(QStringLiteral("Page1.cbk")),
             pageTexts(QStringLiteral("1000"),
                       {{QStringLiteral("101"), QStringLiteral("3/2/2026"), QStringLiteral("Grocer"),
                         QStringLiteral("86.42"), {}, {}},
                        {QStringLiteral("102"), QStringLiteral("3/10/2026"), QStringLiteral("Rent"),
                         QStringLiteral("750"), {}, {}},
                        {{}, QStringLiteral("3/28/2026"), QStringLiteral("Gift"), {}, QStringLiteral("50"), {}}}));
    Reconciliation done;
    done.statementFile = QStringLiteral("March.ofx");
    done.periodStart = QDate(2026, 3, 1);
    done.periodEnd = QDate(2026, 3, 31);
    done.finished = QDate(2026, 4, 2);
    // Cleared rows name the page file and its rows 1 and 2, with payments as negative amounts; the
    // rent is recorded at -700 while the page now says 750, so the window shows it as "changed".
    done.cleared = {{QStringLiteral("Page1.cbk"), 1, QDate(2026, 3, 2), money("-86.42"), QStringLiteral("101"), {}},
                    {QStringLiteral("Page1.cbk"), 2, QDate(2026, 3, 10), money("-700"), QStringLiteral("102"), {}}};
    // append returns an empty string when the record was written.
    QCOMPARE(ReconciliationRecord::append(folder, done), QString());
}

// The window over the folder, shown once its pages are read.
void showRead(HistoryWindow &window, const QString &folder)
{
    // The spy is made before openFolder so that a folderRead sent while opening is counted.
    QSignalSpy read(&window, &HistoryWindow::folderRead);
    window.openFolder(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(read.size() >= 1);
}

} // namespace

class TestHistoryCleared : public QObject {
    Q_OBJECT
private slots:
    void clearedColumnAndFilter_data();
    void clearedColumnAndFilter();
    void damagedRecordIsNamed();
    void exportCarriesTheMarks();
};

void TestHistoryCleared::clearedColumnAndFilter_data()
{
    QTest::addColumn<bool>("notClearedOnly");
    QTest::addColumn<QString>("grocer");
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("gift");
    QTest::addColumn<int>("rows");

    // With every row shown: a check mark for the grocer, "changed" for the rent, an empty cell for
    // the gift, and three rows; with the filter on, the grocer's row is hidden and two rows
    // remain.
    QTest::newRow("every row") << false << QStringLiteral("\u2713") << QStringLiteral("changed") << QString() << 3;
    QTest::newRow("not cleared yet") << true << QStringLiteral("(not shown)") << QStringLiteral("changed") << QString()
                                     << 2;
}

void TestHistoryCleared::clearedColumnAndFilter()
{
    QTemporaryDir dir;
    writeReconciledPage(dir.path());
    HistoryWindow window;
    showRead(window, dir.path());
    // A failed QVERIFY inside showRead only returns from that helper, so the test checks for a
    // failure here and stops.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window.tableModel()->headerData(HistoryTableModel::Cleared, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Cleared"));

    QFETCH(bool, notClearedOnly);
    if (notClearedOnly) {
        // The check box is ticked the way a user would tick it: focus it, then press Space.
        window.historyNotCleared->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(window.historyNotCleared->isChecked());
    }
    QTEST(clearedText(window, QStringLiteral("Grocer")), "grocer");
    QTEST(clearedText(window, QStringLiteral("Rent")), "rent");
    QTEST(clearedText(window, QStringLiteral("Gift")), "gift");
    QTEST(window.tableModel()->rowCount(), "rows");
    // The selection's transaction count must match the rows shown, so the filter acts on both.
    QCOMPARE(window.tableModel()->selection().transactionCount, window.tableModel()->rowCount());
}

void TestHistoryCleared::damagedRecordIsNamed()
{
    QTemporaryDir dir;
    savePage(dir.filePath(QStringLiteral("Page1.cbk")),
             pageTexts(QStringLiteral("10"), {{{}, QStringLiteral("3/2/2026"), QStringLiteral("Tea"),
                                               QStringLiteral("1"), {}, {}}}));
    // A record holding only this one line is one the reader refuses.
    QFile record(ReconciliationRecord::fileNameIn(dir.path()));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write("Quillane reconciliations 99\n");
    record.close();

    HistoryWindow window;
    QSignalSpy read(&window, &HistoryWindow::folderRead);
    window.openFolder(dir.path());
    QTRY_VERIFY(read.size() >= 1);
    // Even when the record cannot be read, the folder's single page is still listed.
    QCOMPARE(window.tableModel()->rowCount(), 1); // the pages still show
    // The summary names the reconciliation record, and the message prints its text when the check
    // fails.
    QVERIFY2(window.historySummary->text().contains(QStringLiteral("Reconciliations")),
             qPrintable(window.historySummary->text()));
}

// File > Export… of what is shown: QIF's cleared field on the grocer's row
// alone (the rent changed since, the gift was never cleared).
void TestHistoryCleared::exportCarriesTheMarks()
{
    QTemporaryDir dir;
    writeReconciledPage(dir.path());
    HistoryWindow window;
    showRead(window, dir.path());
    if (QTest::currentTestFailed())
        return;

    const QString target = dir.filePath(QStringLiteral("shown.qif"));
    // Gives the next file dialog this path as its answer, so the export runs without waiting on a
    // dialog.
    CommonDialog::answerNextWith(target);
    window.historySearch->setFocus(Qt::TabFocusReason);
    // Alt+F opens the File menu and E then picks Export… from it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_VERIFY(QFile::exists(target));

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each QIF record ends with '^', so three records split into four parts, the last being
    // whatever follows the final '^'.
    const QList<QByteArray> records = file.readAll().split('^');
    QCOMPARE(records.size(), 4); // three records, then the end
    QVERIFY(records.at(0).contains("PGrocer\n"));
    // "C*" is QIF's cleared field, and only the grocer's row carries it.
    QVERIFY(records.at(0).contains("\nC*\n"));
    QVERIFY(records.at(1).contains("PRent\n"));
    // The rent and the gift have no cleared field at all, since no line of theirs starts with C.
    QVERIFY(!records.at(1).contains("\nC"));
    QVERIFY(records.at(2).contains("PGift\n"));
    QVERIFY(!records.at(2).contains("\nC"));
}

QUILLANE_TEST_MAIN(TestHistoryCleared)
#include "tst_historycleared.moc"
