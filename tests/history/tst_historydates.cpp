// Dates without a year in the history window: a page that has no whole date
// takes its dates from the page it follows, exactly as an export does, and
// again whenever that page arrives, changes or goes.
#include "export/ExportRun.h"
#include "history/HistoryTableModel.h"
#include "history/HistoryWindow.h"
#include "pages/PageSequence.h"
#include "pages/TestPages.h"
#include "shell/CommonDialog.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillane;
using namespace quillane::test;

Q_DECLARE_METATYPE(QVector<QDate>)

namespace {

// Page3.cbk's rows as the window shows them: the date of a transaction,
// "row N has no year" for a row named as a problem for that. Rows are
// checked to be drawn in the warning colour exactly when they are warnings.
QStringList page3AsShown(HistoryWindow &window)
{
    HistoryTableModel *model = window.tableModel();
    QTableView *table = window.historyTable;
    const QImage image = table->viewport()->grab().toImage();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto text = [&](int column) { return model->index(row, column).data().toString(); };
        if (text(HistoryTableModel::Page) != QLatin1String("Page3.cbk") || text(HistoryTableModel::Row).isEmpty())
            continue; // another page's, or the page's as a whole
        const bool warning = window.ledger().transaction(model->entryAt(row)) == nullptr;
        const QRect cell = table->visualRect(model->index(row, HistoryTableModel::Date));
        const QPoint inside(cell.left() + 2, cell.center().y());
        const bool tinted = QColor(image.pixel(inside)) == QColor(HistoryTableModel::kWarningColour);
        if (!image.rect().contains(inside) || tinted != warning)
            shown.append(QStringLiteral("row %1 drawn wrongly").arg(text(HistoryTableModel::Row)));
        if (!warning)
            shown.append(text(HistoryTableModel::Date));
        else if (text(HistoryTableModel::Description).contains(QStringLiteral("has no year")))
            // Named with its page and row, never dated by the file or 1970.
            shown.append(QStringLiteral("row %1 has no year%2")
                             .arg(text(HistoryTableModel::Row), text(HistoryTableModel::Date)));
    }
    return shown;
}

QStringList expectedOfPage3(const QVector<QDate> &dates)
{
    if (dates.isEmpty())
        return {QStringLiteral("row 1 has no year"), QStringLiteral("row 2 has no year")};
    QStringList texts;
    for (const QDate &date : dates)
        texts.append(QLocale().toString(date, QLocale::ShortFormat));
    return texts;
}

// Page3.cbk's dates as an export of the folder reads them.
QVector<QDate> exportedDates(const QString &folder)
{
    const PageSequence exported = PageSequence::scanPaths({folder}, monthFirst());
    for (int index = 0; index < exported.pages().size(); ++index) {
        if (exported.pages().at(index).source.name != QLatin1String("Page3.cbk"))
            continue;
        QString error;
        return datesOf(exported.readPage(index, &error).page);
    }
    return {};
}

QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not written)");
}

// The window on the folder, dates read month first as the tests read them,
// once it has read the folder in full.
bool showFolder(HistoryWindow &window, QSignalSpy &read, const QString &folder)
{
    window.mnuMonthFirst->setChecked(true);
    window.openFolder(folder);
    window.show();
    return QTest::qWaitForWindowActive(&window) && QTest::qWaitFor([&] { return !read.isEmpty(); });
}

} // namespace

class TestHistoryDates : public QObject {
    Q_OBJECT
private slots:
    void datesAsAnExportWritesThem_data();
    void datesAsAnExportWritesThem();
    void followsThePageItTakesItsDatesFrom();
};

void TestHistoryDates::datesAsAnExportWritesThem_data()
{
    QTest::addColumn<bool>("datedPages"); // Page1.cbk (ends 12/27/2025 at 98.00) and Page2.cbk (8/10/2026) there
    QTest::addColumn<QString>("startingBalance"); // of Page3.cbk: "12/28", then "1/3"
    QTest::addColumn<QVector<QDate>>("dates");

    QTest::newRow("chained by balance, over the year end")
        << true << "98" << QVector<QDate> {{2025, 12, 28}, {2026, 1, 3}};
    QTest::newRow("by name when the balances do not chain")
        << true << "7" << QVector<QDate> {{2026, 12, 28}, {2027, 1, 3}};
    QTest::newRow("nothing to take a year from") << false << "98" << QVector<QDate> {};
}

void TestHistoryDates::datesAsAnExportWritesThem()
{
    QFETCH(bool, datedPages);
    QFETCH(QString, startingBalance);
    QFETCH(QVector<QDate>, dates);
    QTemporaryDir dir;
    QTemporaryDir out;
    if (datedPages) {
        writeYearEndPage(dir.path(), 2025);
        writeSummerPage(dir.path());
    }
    writeYearlessPage(dir.path(), startingBalance);
    QCOMPARE(exportedDates(dir.path()), dates);

    HistoryWindow window;
    QSignalSpy read(&window, &HistoryWindow::folderRead);
    QVERIFY(showFolder(window, read, dir.path()));

    QCOMPARE(page3AsShown(window), expectedOfPage3(dates));
    if (dates.isEmpty())
        return;

    // What File > Export writes of the whole history is what an export of the folder writes.
    const QString fromWindow = out.filePath(QStringLiteral("window.journal"));
    CommonDialog::answerNextWith(fromWindow);
    window.historyTable->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(window.historyTable->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_VERIFY(QFile::exists(fromWindow));
    const QString fromExport = out.filePath(QStringLiteral("export.journal"));
    QCOMPARE(ExportRun::writeFile(PageSequence::scanPaths({dir.path()}, monthFirst()), ExportFormat::Journal, fromExport),
             QString());
    QCOMPARE(contentOf(fromWindow), contentOf(fromExport));
    QVERIFY(contentOf(fromWindow).contains("2027-01-03") == (dates.last().year() == 2027));
}

// The window follows the folder: the page without a year is dated when the
// page it follows is saved, again when that page changes, and is named as a
// problem again when the page goes.
void TestHistoryDates::followsThePageItTakesItsDatesFrom()
{
    QTemporaryDir dir;
    writeYearlessPage(dir.path(), QStringLiteral("98"));
    HistoryWindow window;
    QSignalSpy read(&window, &HistoryWindow::folderRead);
    QVERIFY(showFolder(window, read, dir.path()));
    QCOMPARE(page3AsShown(window), expectedOfPage3({}));

    const struct {
        std::function<void()> change;
        QVector<QDate> dates;
    } steps[] = {
        {[&] { writeYearEndPage(dir.path(), 2025); }, {{2025, 12, 28}, {2026, 1, 3}}},
        {[&] { writeYearEndPage(dir.path(), 2030); }, {{2030, 12, 28}, {2031, 1, 3}}},
        {[&] { writeSummerPage(dir.path()); }, {{2030, 12, 28}, {2031, 1, 3}}},
        {[&] { QFile::remove(dir.filePath(QStringLiteral("Page1.cbk"))); }, {{2026, 12, 28}, {2027, 1, 3}}},
        {[&] { QFile::remove(dir.filePath(QStringLiteral("Page2.cbk"))); }, {}},
    };
    for (const auto &step : steps) {
        const qsizetype readBefore = read.size();
        step.change();
        QTRY_VERIFY_WITH_TIMEOUT(read.size() > readBefore, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(page3AsShown(window), expectedOfPage3(step.dates), 5000);
        QCOMPARE(exportedDates(dir.path()), step.dates);
    }
}

QUILLANE_TEST_MAIN(TestHistoryDates)
#include "tst_historydates.moc"
